// Recording the graph views through the graph windows' recorder.
#include "datawindows/quickviews/quick_graphs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "estimation/autocorrelations.h"
#include "graphics/builders/axis_scale.h"
#include "graphics/builders/box_plot.h"
#include "graphics/builders/family_recording.h"
#include "graphics/builders/graph_family.h"
#include "graphics/builders/graph_headers.h"
#include "graphics/graph_recorder.h"
#include "graphics/graph_windows.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/text/number_picture.h"

namespace quob::datawindows {
namespace {

// Turns series into recorded graphs: time graphs, autocorrelations with their bands, histograms
// and box plots. The figures are computed first, and where a function finds nothing it can draw it
// returns false before a window is opened. After that StartGraph opens the window, the axes are
// recorded and closed with AxesDone, the data follow as a family of lines or bars or as boxes, and
// EndGraph finishes the window. The recorder belongs to the window and is used only between those
// two calls. The time graph also sets the shared GraphRange, which its axis depends on.
constexpr int kMostSeries = 9;
constexpr int kErrorIncompatibleCalendars = 1838;
constexpr double kViewport[6] = {0.95, 0, 0.025, 0, 0.9, 0.05};
constexpr std::int32_t kLineStyle = 1;
constexpr std::int32_t kBarStyle = 3;

// The shared start of a graph view: the window, the viewport and (unless told not to) the
// headers of the graph label settings.
graphics::GraphWindow* StartGraph(const std::string& title, bool headers) {
  graphics::GraphWindow* w = graphics::GraphWindows().BeginGraph(0, title.c_str(), 0, 0);
  w->recorder->ViewportShrink(kViewport);
  if (headers) graphics::RecordGraphHeaders(*w->recorder);
  return w;
}

// A nice value axis over low..high, 4 to 8 intervals; its ends in a common picture.
struct ValueAxis {
  runtime::CategoryBins bins;
  double low = 0, high = 1;
  char low_text[32] = "", high_text[32] = "";
};

ValueAxis NiceAxis(double low, double high) {
  ValueAxis a;
  a.bins.ChooseNice(low, high, 4, 8, false);
  a.bins.Range(&a.low, &a.high);
  runtime::PictureResult p{};
  // One picture is chosen for both ends and the step together, so the two labels are printed with
  // the same format.
  runtime::CommonPictureV(10, p, 3, a.low, a.high, a.bins.BinWidth());
  // Ends within 100 x 1e-12 of a tick step from zero are zero.
  const double tiny = 100 * 1e-12 * a.bins.BinWidth();
  // With a step of 0.1 the limit is 1e-11, so an end of -1e-17 left by rounding becomes 0. This
  // comes before the printing, or the label could read as a negative zero.
  if (std::fabs(a.low) <= tiny) a.low = 0;
  if (std::fabs(a.high) <= tiny) a.high = 0;
  std::snprintf(a.low_text, sizeof a.low_text, p.picture, a.low);
  std::snprintf(a.high_text, sizeof a.high_text, p.picture, a.high);
  return a;
}

graphics::AxisMapping Mapping(double low, double high, double from, double to) {
  graphics::AxisMapping m;
  // Init takes the target span first and the data range second, the reverse of this function's
  // parameters. A span of 0 to 0.5 fills only half of the frame.
  m.Init(from, to, low, high, 0);
  return m;
}

bool CompatibleCalendars(const runtime::ECalendar& a, const runtime::ECalendar& b) {
  if (a.panel_kind != b.panel_kind) return false;
  // The record length counts only for panels; without a panel the two lengths may differ.
  if (a.panel_kind != runtime::kNoPanel && a.panel_record_length != b.panel_record_length) return false;
  if (a.IsUndatedKind() && b.IsUndatedKind()) return true;
  // Only the class is compared, not the frequency: an annual and a monthly calendar, both
  // kPerYear, pass here, and MapEntry then places one on the other.
  return a.calendar_class == b.calendar_class;
}

// A time graph of the series on the first one's calendar.
bool RecordTimeGraph(const std::vector<QuickSeries>& series, const std::string& title, bool headers) {
  const runtime::ECalendar& base = series.front().calendar;
  std::vector<graphics::GraphSeriesItem> items(series.size());
  std::int64_t start = 0, end = 0;
  for (std::size_t i = 0; i < series.size(); ++i) {
    const QuickSeries& s = series[i];
    if (i > 0 && !CompatibleCalendars(base, s.calendar)) runtime::ReportError(kErrorIncompatibleCalendars);
    // The first series defines the entry numbers, so it starts at 1. Another one starts at the
    // entry of the first calendar that its own first entry maps to: one starting at entry 4 with
    // 10 values ends at 13.
    const std::int64_t first = i == 0 ? 1 : runtime::MapEntry(1, s.calendar, base, 0);
    items[i].data = s.values;
    items[i].first = first;
    items[i].last = first + s.count - 1;
    start = i == 0 ? items[i].first : std::min(start, items[i].first);
    end = i == 0 ? items[i].last : std::max(end, items[i].last);
  }
  // The graph range starts at entry 1.
  const std::int64_t shift = 1 - start;
  // Series that begin before the first one have entries below 1. With entries from -2 to 20 the
  // shift is 3 and the graph runs from 1 to 23.
  for (auto& item : items) {
    item.first += shift;
    item.last += shift;
  }
  // The calendar is moved to the unshifted start, so that entry 1 of the graph keeps the date of
  // the earliest value.
  runtime::ECalendar axis_calendar = base;
  axis_calendar.StartAtEntry(start);
  double low = 0, high = 0;
  bool seen = false;
  // One range over all the series, since they share a single vertical axis.
  for (const QuickSeries& s : series) WidenToValues(s, low, high, seen);
  graphics::GraphWindow* w = StartGraph(title, headers);
  graphics::GraphRecorder& r = *w->recorder;
  const ValueAxis axis = NiceAxis(low, high);
  r.VAxisInit(graphics::SCALEPOSITION(1), graphics::TICKSTYLE(1), 0, axis.low_text, axis.high_text);
  graphics::GraphRange() = {1, end + shift};  // the axis's entries, not those of the last GRAPH
  r.TSAxis(axis_calendar, 1);
  const graphics::AxisMapping mapping = Mapping(axis.low, axis.high, 0, 1);
  r.AxisDraw(axis.bins, graphics::SCALEPOSITION(1), graphics::SCALETYPE(0), graphics::TICKSTYLE(1), 1, &mapping, nullptr);
  r.AxesDone();
  r.GraphFrame(1);
  graphics::GraphFamily family;
  family.count = static_cast<std::int64_t>(items.size());
  family.start = 1;
  family.end = end + shift;
  // The family points into items, and the items point at the series' own values; both must stay
  // alive and in place until the family is recorded.
  family.items = items.data();
  family.vertical = mapping;
  family.style = kLineStyle;
  graphics::RecordFamilyBySeries(r, family);
  graphics::GraphWindows().EndGraph(w);
  return true;
}

}  // namespace

std::string TimeGraphTitle(const std::vector<QuickSeries>& series) {
  // One series gives "Time:GDP"; two or more give "Time:GDP..".
  if (series.empty()) return "Time:";
  return "Time:" + series.front().name + (series.size() >= 2 ? ".." : "");
}

bool TimeGraphOfSelection(const std::vector<QuickSeries>& series) {
  // RecordTimeGraph reads the first series without a check, so an empty selection must be turned
  // away here.
  if (series.empty()) return false;
  // Nine series are still drawn; the tenth brings the alert.
  if (series.size() > kMostSeries) {
    QuickAlert(kTooManySeriesAlert);
    return false;
  }
  return RecordTimeGraph(series, TimeGraphTitle(series), true);
}

bool QuickSeriesGraph(const QuickSeries& series) { return RecordTimeGraph({series}, "Graph: " + series.name, false); }

// The division drops the remainder: 100 entries give 16 lags, 179 give 29, and from 180 on it
// stays at 30. Fewer than 6 entries give 0.
std::int64_t AutocorrelationLags(std::int64_t entries) { return entries >= 180 ? 30 : entries / 6; }

AutocorrelationFigures ComputeAutocorrelationFigures(const QuickSeries& series) {
  AutocorrelationFigures f;
  f.lags = AutocorrelationLags(series.count);
  // One slot more than the lags, so that the index is the lag itself and slot 0 holds lag 0.
  const auto n = static_cast<std::size_t>(f.lags + 1);
  f.acf.assign(n, 0.0);
  f.pacf.assign(n, 0.0);
  f.acf_band.assign(n, 0.0);
  f.pacf_band.assign(n, 0.0);
  // An empty series leaves here with zeros in its vectors, before the sample's end would become
  // -1.
  if (series.count <= 0) return f;
  language::ESample sample;
  // The sample counts from 0 and includes its end, hence count - 1.
  sample.start = 0;
  sample.end = series.count - 1;
  std::int64_t used = 0;
  f.defined = estimation::ComputeAutocorrelations(series.values, sample, f.lags, true, f.acf.data(), f.pacf.data(),
                                                  nullptr, false, &used);
  f.observations = used;
  f.acf[0] = f.pacf[0] = 1.0;
  // After this check defined also means that at least one observation was used, so the divisions
  // by N below cannot be by zero.
  if (!f.defined || used <= 0) {
    f.defined = false;
    return f;
  }
  const double N = static_cast<double>(used);
  double sum = 0;
  for (std::int64_t k = 1; k <= f.lags; ++k) {
    // The sum is extended only after the band is set, so the band at lag k rests on the
    // autocorrelations of lags 1 to k - 1. With N = 100 and 0.5 at lag 1, the band is 0.2 at lag 1
    // and 2 * sqrt(1.5 / 100), about 0.245, at lag 2; the partial band stays at 0.2.
    f.acf_band[static_cast<std::size_t>(k)] = 2 * std::sqrt((1 + 2 * sum) / N);
    f.pacf_band[static_cast<std::size_t>(k)] = 2 / std::sqrt(N);
    sum += f.acf[static_cast<std::size_t>(k)] * f.acf[static_cast<std::size_t>(k)];
  }
  return f;
}

bool QuickAutocorrelations(const QuickSeries& series) {
  const AutocorrelationFigures f = ComputeAutocorrelationFigures(series);
  // A series without variance has no autocorrelations to draw.
  if (!f.defined) {
    QuickAlert(kNoDataAlert);
    return false;
  }
  graphics::GraphWindow* w = StartGraph("Autocorrelations of " + series.name, true);
  graphics::GraphRecorder& r = *w->recorder;
  // The range is fixed at -1 to 1 whatever the figures are, and the resulting bins serve the axes
  // of both panels.
  double low = -1, high = 1;
  graphics::AxisSetup setup;
  setup.least = 4;
  setup.most = 8;
  graphics::ComputeAxisScale(r, &low, &high, setup);
  runtime::ECalendar lags;
  lags.start_number = 0;  // the axis runs over the lags 0..last
  r.TSAxis(lags, 1);
  // The same axis is drawn twice, over 0 to 0.5 and over 0.5 to 1 of the frame's height. These
  // spans must match the from values of the panels below.
  for (int half = 0; half < 2; ++half) {
    graphics::AxisMapping m = Mapping(-1, 1, half * 0.5, half * 0.5 + 0.5);
    m.base = -1;
    m.scale = 0.25;
    r.AxisDraw(setup.bins, graphics::SCALEPOSITION(1), graphics::SCALETYPE(0), graphics::TICKSTYLE(1), 1, &m, nullptr);
  }
  r.AxesDone();
  r.GraphFrame(1);
  r.FontSize(14);
  // The lower bands are negated copies. The panels keep only pointers to them, so they must live
  // until the loop over the panels is done.
  const std::vector<double> lower_acf = [&] {
    std::vector<double> v(f.acf_band);
    for (double& x : v) x = -x;
    return v;
  }();
  std::vector<double> lower_pacf(f.pacf_band);
  for (double& x : lower_pacf) x = -x;
  // The autocorrelations below, the partial ones above; each as bars with the two bands as lines.
  struct Panel {
    const std::vector<double>* values;
    const std::vector<double>* upper;
    const std::vector<double>* lower;
    double from;
  } panels[] = {{&f.acf, &f.acf_band, &lower_acf, 0.0}, {&f.pacf, &f.pacf_band, &lower_pacf, 0.5}};
  for (const Panel& p : panels) {
    const graphics::AxisMapping m = Mapping(-1, 1, p.from, p.from + 0.5);
    // Entry 1 is lag 0, so the last lag is entry lags + 1.
    graphics::GraphSeriesItem bars{p.values->data(), 1, f.lags + 1};
    graphics::GraphFamily family;
    family.count = 1;
    family.start = 1;
    family.end = f.lags + 1;
    family.items = &bars;
    family.vertical = m;
    family.style = kBarStyle;
    graphics::RecordFamilyBySeries(r, family);
    graphics::GraphSeriesItem bands[2] = {{p.upper->data(), 1, f.lags + 1}, {p.lower->data(), 1, f.lags + 1}};
    // The family is used again for the bands: only the count, the items and the style change,
    // while the entries and the mapping stay those of the bars.
    family.count = 2;
    family.items = bands;
    family.style = kLineStyle;
    graphics::RecordFamilyBySeries(r, family);
  }
  graphics::GraphWindows().EndGraph(w);
  return true;
}

bool ComputeHistogram(const QuickSeries& series, HistogramFigures& f) {
  double low = 0, high = 0;
  bool seen = false;
  WidenToValues(series, low, high, seen);
  // Without a single valid value f is left untouched, and the caller must not read it.
  if (!seen) return false;
  // The number of bins to try grows with the root of the count but is at least 6: 100 entries give
  // 11 to 16, and 20 entries give 6 to 9. Missing entries are included in this count.
  const int start = std::max(6, static_cast<int>(std::sqrt(1.4 * static_cast<double>(series.count))));
  f.first_try = start;
  f.last_try = start * 3 / 2;
  f.bins.ChooseNice(low, high, f.first_try, f.last_try, false);
  // The lower limit of 0 keeps a negative bin count from turning into a huge size.
  f.counts.assign(static_cast<std::size_t>(std::max(f.bins.count, 0)), 0);
  std::vector<double> valid;  // the counts need no order
  valid.reserve(static_cast<std::size_t>(series.count));
  for (std::int64_t k = 0; k < series.count; ++k)
    if (runtime::IsValidValue(series.values[k])) valid.push_back(series.values[k]);
  f.largest = f.bins.CountValues(valid.data(), static_cast<std::int64_t>(valid.size()), f.counts.data());
  return true;
}

bool QuickHistogram(const QuickSeries& series) {
  HistogramFigures f;
  if (!ComputeHistogram(series, f)) {
    QuickAlert(kNoDataAlert);
    return false;
  }
  graphics::GraphWindow* w = StartGraph("Frequency Plot: " + series.name, true);
  graphics::GraphRecorder& r = *w->recorder;
  // The axis is asked to start from 0, not from the smallest count, since the bars stand for whole
  // counts.
  const ValueAxis counts = NiceAxis(0, static_cast<double>(f.largest));
  r.VAxisInit(graphics::SCALEPOSITION(1), graphics::TICKSTYLE(1), 0, counts.low_text, counts.high_text);
  double low = 0, high = 0;
  // The horizontal axis runs over the range of the bins and not of the data, so that its ends
  // agree with the bins the bars stand for.
  f.bins.Range(&low, &high);
  const graphics::AxisMapping horizontal = Mapping(low, high, 0, 1);
  const graphics::AxisMapping vertical = Mapping(counts.low, counts.high, 0, 1);
  r.AxisDraw(f.bins, graphics::SCALEPOSITION(1), graphics::SCALETYPE(1), graphics::TICKSTYLE(1), 0, &horizontal, nullptr);
  r.AxisDraw(counts.bins, graphics::SCALEPOSITION(1), graphics::SCALETYPE(0), graphics::TICKSTYLE(1), 1, &vertical, nullptr);
  r.AxesDone();
  // The graph items take doubles, so the counts are copied; the copy must live until the family is
  // recorded.
  std::vector<double> heights(f.counts.begin(), f.counts.end());
  graphics::GraphSeriesItem bars{heights.data(), 1, static_cast<std::int64_t>(heights.size())};
  graphics::GraphFamily family;
  family.count = 1;
  family.start = 1;
  // Each bin is one entry, so the bars run from 1 to the number of bins.
  family.end = static_cast<std::int64_t>(heights.size());
  family.items = &bars;
  family.vertical = vertical;
  family.style = kBarStyle;
  graphics::RecordFamilyBySeries(r, family);
  r.GraphFrame(1);
  graphics::GraphWindows().EndGraph(w);
  return true;
}

std::vector<double> SortedValidValues(const QuickSeries& series) {
  std::vector<double> v;
  // A negative count would become a huge size in the cast, so it is raised to 0 first.
  v.reserve(static_cast<std::size_t>(std::max<std::int64_t>(series.count, 0)));
  for (std::int64_t k = 0; k < series.count; ++k)
    if (runtime::IsValidValue(series.values[k])) v.push_back(series.values[k]);
  // The missing values are already left out and take no place in the order; a series with nothing
  // else gives an empty vector.
  std::sort(v.begin(), v.end());
  return v;
}

bool QuickBoxPlot(const std::vector<QuickSeries>& series) {
  if (series.empty()) return false;
  double low = 0, high = 0;
  bool seen = false;
  graphics::LabelTexts names;
  for (const QuickSeries& s : series) {
    WidenToValues(s, low, high, seen);
    // A series without valid values still gets its name, cut to 32 characters, so the labels
    // always number the same as the slots.
    names.push_back(s.name.substr(0, 32));
  }
  if (!seen) {
    QuickAlert(kNoDataAlert);
    return false;
  }
  graphics::GraphWindow* w = StartGraph("Box Plot", true);
  graphics::GraphRecorder& r = *w->recorder;
  graphics::AxisSetup setup;
  setup.least = 4;
  setup.most = 8;
  graphics::ComputeAxisScale(r, &low, &high, setup);
  const int n = static_cast<int>(series.size());
  r.HAxisStrings(graphics::SCALEPOSITION(1), graphics::SCALETYPE(3), graphics::TICKSTYLE(0), 1, n, names);
  // The scale call receives low and high by address, so the mapping is set up only afterwards,
  // from the ends it leaves there.
  setup.mapping.Init(0, 1, low, high, 0);
  r.AxisDraw(setup.bins, graphics::SCALEPOSITION(1), graphics::SCALETYPE(0), graphics::TICKSTYLE(1), 1, &setup.mapping, nullptr);
  r.AxesDone();
  r.GraphFrame(1);
  std::vector<const double*> sorted;
  for (int i = 0; i < n; ++i) {
    const std::vector<double> values = SortedValidValues(series[static_cast<std::size_t>(i)]);
    // A skipped series leaves its slot empty, because the span depends on i and n: with the second
    // of three series missing, the boxes stand in slots 0 and 2.
    if (values.empty()) continue;
    sorted.resize(values.size());
    // The box plot takes pointers to the sorted values. They point into this pass's vector, so
    // they are set anew for each series and used before the pass ends.
    for (std::size_t k = 0; k < values.size(); ++k) sorted[k] = &values[k];
    graphics::RecordBoxPlot(r, sorted.data(), static_cast<std::int64_t>(sorted.size()), graphics::BoxSpan(i, n),
                            setup.mapping);
  }
  graphics::GraphWindows().EndGraph(w);
  return true;
}

}  // namespace quob::datawindows

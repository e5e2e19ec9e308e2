// DENSITY: the sample, the grid, the bandwidth, the kernel or histogram estimate, the
// outputs and the table. The sums themselves are the estimation engines' routines.
#include "instructions/transform/statistics/density_instruction.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "estimation/least_squares/estimation_sample.h"
#include "estimation/nonparametric/nonparametric.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/entry_scope.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/report_output.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/spreadreport.h"
#include "runtime/category_bins.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"
#include "runtime/text/number_picture.h"
#include "runtime/order_statistics.h"

namespace quob::transform {
namespace {

// Options of DENSITY, in the order of its option list.
enum DensityOption { kTyp = 0, kGri, kBan, kMax, kWei, kSmp, kDer, kPri, kCou, kSmo, kShu };
// Type 7 selects bins instead of a kernel. A grid option of 2 makes the fourth parameter the
// source of the points rather than a place to store them.
constexpr std::int64_t kHistogram = 7, kGridInput = 2;
constexpr int kNoSeries = 506, kNotAllowed = 1502, kBadValue = 1505;

// Writes values[0..n-1] at entries first.. of the series (defined range emptied first).
void WriteOutput(language::SERIES* series, std::int64_t first, const std::vector<double>& values) {
  // Clearing comes before the empty check, so earlier values do not survive a run that produced no
  // points.
  series->Clear();
  if (values.empty()) return;
  const auto last = first + static_cast<std::int64_t>(values.size()) - 1;
  // Storage may begin before first, so the write position is the entry minus StorageFirst(), not
  // the entry minus first.
  auto* out = static_cast<double*>(language::SERIES::Reserve(series, {first, last}, "Writing"));
  for (std::int64_t t = first; t <= last; ++t) out[t - series->StorageFirst()] = values[static_cast<std::size_t>(t - first)];
  series->SetDefined(first, last);
}

// For a histogram, points holds one more element than there are bins, and edges must be at least
// as long as points. For a kernel estimate edges is not read and may be null.
void PrintTable(const language::SERIES* series, const std::vector<double>& points, const std::vector<double>& density,
                const double* edges, bool histogram) {
  language::SPREADREPORT* r = NewTemporaryReport();
  char text[256];
  runtime::FormatString(text, sizeof text, "Density Function for Series %s", series->Name());
  r->SetTitle(text);
  // Eleven edges give ten rows. An empty histogram grid gives -1, which the loop and the format
  // step both treat as no rows.
  const std::int64_t rows = histogram ? static_cast<std::int64_t>(points.size()) - 1 : static_cast<std::int64_t>(points.size());
  const int grid_columns = histogram ? 2 : 1;
  if (histogram) {
    r->PutText(0, 0, 0, "From");
    r->PutText(0, 1, 0, "to");
    r->PutText(0, 2, 0, "Density");
  } else {
    r->PutText(0, 0, 0, "Value");
    r->PutText(0, 1, 0, "Density");
  }
  // The values are collected so that one number picture fits both edge columns together and
  // another fits the density column.
  std::vector<double> grid_values, density_values;
  for (std::int64_t k = 0; k < rows; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (histogram) {
      r->PutReal(k + 1, 0, 0, edges[i]);
      r->PutReal(k + 1, 1, 0, edges[i + 1]);
      grid_values.push_back(edges[i]);
      grid_values.push_back(edges[i + 1]);
    } else {
      r->PutReal(k + 1, 0, 0, points[i]);
      grid_values.push_back(points[i]);
    }
    r->PutReal(k + 1, grid_columns, 0, density[i]);
    density_values.push_back(density[i]);
  }
  if (rows > 0) {
    char picture[runtime::kPictureSize];
    runtime::ChoosePicture(grid_values.data(), nullptr, true, static_cast<int>(grid_values.size()), 8, picture);
    // Row 0 holds the headings, so the formats start at row 1.
    r->SetFormat(1, rows, 0, grid_columns - 1, picture);
    runtime::ChoosePicture(density_values.data(), nullptr, true, static_cast<int>(density_values.size()), 8, picture);
    r->SetFormat(1, rows, grid_columns, grid_columns, picture);
  }
  OutputReport(r, nullptr);
}

}  // namespace

// The order of the steps matters: the generated grid and the default bandwidth come from fractiles
// of the included values, so the sample formula, missing values, weights and shuffle must all be
// applied first. The range is checked again after these steps because they can leave nothing to
// use.
void InstrDEN() {
  language::SERIES* series = SeriesParameter(1);
  if (series == nullptr) runtime::ReportError(kNoSeries);
  estimation::ESample s;
  // Only the base part of s is assigned here; the entry map belongs to the estimation type and is
  // set further down if a shuffle series is given.
  static_cast<language::ESample&>(s) = FitRangeToSeries(EntryParameter(2), EntryParameter(3), series);
  CheckRange(s);
  EntryScope scope;
  const CompiledFormula sample = OptionFormula(kSmp), weight = OptionFormula(kWei);
  language::ESample::ApplySmpl(s, sample.OrNull());
  language::ESample::DropMissing(s, series, 0);
  CheckRange(s);
  language::SERIES::Reserve(series, {s.start, s.end}, "Using");

  // Weights by entry: an entry whose weight is missing or negative leaves the sample.
  std::vector<double> weights;
  if (const double* w = language::ESample::EvaluateSeries(s, weight.OrNull(), 2)) {
    // Subscripts are entry numbers, as they are for map and x below. A sample of 5 to 8 needs 9
    // elements, of which 0 to 4 stay zero.
    weights.assign(static_cast<std::size_t>(s.end + 1), 0.0);
    for (std::int64_t t = s.start; t <= s.end; ++t) weights[static_cast<std::size_t>(t)] = w[t - s.start];
  }
  std::vector<std::int64_t> map;
  if (language::SERIES* shuffle = OptionSeries(kShu)) {
    const auto* data = static_cast<const std::int64_t*>(language::SERIES::Reserve(shuffle, {s.start, s.end}, "Using"));
    map.assign(static_cast<std::size_t>(s.end + 1), 0);
    for (std::int64_t t = s.start; t <= s.end; ++t) map[static_cast<std::size_t>(t)] = data[t - shuffle->StorageFirst()];
    // s holds a bare pointer into map, so map must not be resized from here on and must outlive
    // the estimation calls.
    s.entry_map = map.data();
    estimation::ESample::CheckEntryMap(s, s.start, s.end);
  }
  CheckRange(s);
  std::vector<double> x(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
  // Filled from entry 0, not from s.start, so that a mapped entry number can be used directly as
  // the subscript.
  for (std::int64_t t = 0; t <= s.end; ++t) x[static_cast<std::size_t>(t)] = series->Value(t);

  // The included values, sorted, and their fractiles.
  std::vector<double> sorted;
  // Inclusion is tested on t, but the value comes from the mapped entry. A shuffle that repeats an
  // entry therefore counts its value each time.
  for (std::int64_t t = s.start; t <= s.end; ++t)
    if (s.Included(t) && runtime::IsValidValue(x[static_cast<std::size_t>(s.Mapped(t))]))
      sorted.push_back(x[static_cast<std::size_t>(s.Mapped(t))]);
  std::sort(sorted.begin(), sorted.end());
  std::vector<const double*> pointers(sorted.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) pointers[i] = &sorted[i];
  const auto n = static_cast<std::int64_t>(sorted.size());
  auto fractile = [&](double q) { return runtime::Fractile(pointers.data(), n, q); };
  const double lo = n > 0 ? sorted.front() : 0.0, hi = n > 0 ? sorted.back() : 0.0;
  const double q25 = fractile(0.25), q75 = fractile(0.75), q01 = fractile(0.01), q99 = fractile(0.99);

  const std::int64_t type = OptionInteger(kTyp);
  const bool histogram = type == kHistogram, counts = OptionSwitch(kCou);
  const bool max_given = OptionGiven(kMax);
  const std::int64_t max_grid = OptionInteger(kMax);
  // The evenly spaced grid divides by the number of points less one, so a grid of one point cannot
  // be formed.
  if (max_given && max_grid == 1) runtime::ReportError(kNotAllowed, "MAXGRID", max_grid, ">1");

  // The grid: the grid series' defined range, or G evenly spaced points, or histogram edges.
  language::SERIES* grid = SeriesParameter(4);
  std::int64_t first = 1;
  std::vector<double> points;
  if (OptionInteger(kGri) == kGridInput && grid != nullptr) {
    language::SERIES::Reserve(grid, {1, 1}, "Using");
    std::int64_t last = 0;
    grid->DefinedRange(&first, &last);
    // Entries outside this sample become missing points instead of being dropped, so that point i
    // still belongs to entry first + i when the density is written back.
    language::ESample global;
    global.start = first;
    global.end = last;
    if (first >= 1 && last >= first) language::ESample::ApplySmpl(global, nullptr);
    for (std::int64_t t = first; first >= 1 && t <= last; ++t)
      points.push_back(global.Included(t) ? grid->Value(t) : runtime::MissingValue());
  } else {
    if (histogram) {
      // Freedman-Diaconis bin count, with a width of twice the interquartile range over the cube
      // root of n. With n = 1000, values from 0 to 100 and q = 20, f = 10 * 50 / 20 = 25. Results
      // under 10 become the smaller of n and 10, and a zero interquartile range keeps 10.
      const double q = q75 - q25;
      std::int64_t f = 10;
      if (q > 0.0) {
        f = static_cast<std::int64_t>(std::cbrt(static_cast<double>(n)) * ((hi - lo) / 2.0) / q);
        if (f < 10) f = std::min<std::int64_t>(n, 10);
      }
      runtime::CategoryBins bins;
      // MAXGRID sets the bin limits when given: 50 passes 30 and 50. Otherwise they surround f: 25
      // passes 18 and 31 after integer division.
      if (max_given && max_grid > 0) bins.ChooseNice(lo, hi, static_cast<int>(max_grid * 3 / 5), static_cast<int>(max_grid), false);
      else bins.ChooseNice(lo, hi, static_cast<int>(f * 3 / 4), static_cast<int>(f * 5 / 4), false);
      const std::int64_t bin_count = std::max<std::int32_t>(bins.count, 1);
      if (bins.log_base > 1.0) {
        double a = 0.0, b = 0.0;
        bins.Range(&a, &b);
        for (std::int64_t j = 0; j <= bin_count; ++j)
          points.push_back(a + static_cast<double>(j) * (b - a) / static_cast<double>(bin_count));
      } else {
        // The loop includes bin_count itself because N bins have N + 1 edges.
        for (std::int64_t j = 0; j <= bin_count; ++j) points.push_back(bins.LowEdge() + static_cast<double>(j) * bins.BinWidth());
      }
    } else {
      const std::int64_t g = max_grid > 0 ? max_grid : 100;
      // Both ends are grid points: lo = 0, hi = 99 and g = 100 give a step of 1.
      for (std::int64_t j = 0; j < g; ++j)
        points.push_back(lo + static_cast<double>(j) * (hi - lo) / static_cast<double>(g - 1));
    }
    if (grid != nullptr) WriteOutput(grid, 1, points);
  }
  const auto count = static_cast<std::int64_t>(points.size());

  // The bandwidth: the interquartile rule, else the 1%-99% rule, else 1.
  const double shrink = std::pow(static_cast<double>(n), -0.2);
  // The fallbacks keep h above zero when many values coincide. With n = 32, shrink is 0.5, so an
  // interquartile range of 2 gives h = 0.79.
  double h = q75 > q25 ? 0.79 * (q75 - q25) * shrink : q99 > q01 ? 0.2 * (q99 - q01) * shrink : 1.0;
  if (OptionGiven(kSmo)) {
    const double smooth = OptionReal(kSmo);
    if (!(smooth > 0.0)) runtime::ReportWarning(kBadValue, "SMOOTHING", smooth, ">0");
    else h *= smooth;
  }
  // Handled after SMOOTHING, so a valid BANDWIDTH replaces h completely and the smoothing factor
  // has no effect. An invalid value only warns and keeps the h found so far.
  if (OptionGiven(kBan)) {
    const double band = OptionReal(kBan);
    if (band > 0.0) h = band;
    else runtime::ReportWarning(kBadValue, "BANDWIDTH", band, ">0");
  }

  std::vector<double> density(static_cast<std::size_t>(count), runtime::MissingValue());
  std::vector<double> derivative;
  language::SERIES* derives = OptionSeries(kDer);
  // HistogramDensity sets this through its address argument, and this function releases it with
  // delete[]. It stays null on the kernel path.
  double* edges = nullptr;
  const double* w = weights.empty() ? nullptr : weights.data();
  // Bins are counted over the valid grid points in ascending order (a grid series may hold
  // them in any order); each estimate goes back to the entry of its point.
  std::vector<double> shown_points, shown_density;
  if (histogram || counts) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < points.size(); ++i)
      if (runtime::IsValidValue(points[i])) order.push_back(i);
    // Points 3, missing, 1 give order = {2, 0}, so the sorted points are 1, 3 and their estimates
    // go back to density[2] and density[0]. Equal points keep their entry order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return points[a] < points[b]; });
    shown_points.clear();
    for (const std::size_t i : order) shown_points.push_back(points[i]);
    const auto valid = static_cast<std::int64_t>(shown_points.size());
    shown_density.assign(shown_points.size(), runtime::MissingValue());
    estimation::HistogramDensity(x.data(), s, shown_points.data(), valid, shown_density.data(), &edges, w, counts,
                                 histogram);
    if (histogram && valid > 0) shown_density.back() = runtime::MissingValue();  // N bins on N + 1 edges
    for (std::size_t k = 0; k < order.size(); ++k) density[order[k]] = shown_density[k];
  } else {
    derivative.assign(static_cast<std::size_t>(count), runtime::MissingValue());
    // Type numbers outside the kernel range are pulled to the nearest kernel code.
    const auto code = static_cast<int>(std::clamp<std::int64_t>(type, 1, 6));
    estimation::KernelDensity(x.data(), s, points.data(), count, code, h, density.data(), derivative.data(), w);
  }
  // A missing grid point has a missing estimate.
  for (std::int64_t i = 0; i < count; ++i)
    if (!runtime::IsValidValue(points[static_cast<std::size_t>(i)])) density[static_cast<std::size_t>(i)] = runtime::MissingValue();

  if (language::SERIES* out = SeriesParameter(5)) WriteOutput(out, first, density);
  // derivative is filled only on the kernel path, so a histogram or a counted estimate leaves the
  // derivative series untouched.
  if (derives != nullptr && !derivative.empty()) WriteOutput(derives, first, derivative);
  if (!histogram) language::SetReservedScalar("%EBW", h);
  if (OptionSwitch(kPri)) {
    try {
      // A histogram prints the sorted points, which match the ascending bins; the other estimates
      // print in grid order.
      PrintTable(series, histogram ? shown_points : points, histogram ? shown_density : density, edges, histogram);
    } catch (...) {
      delete[] edges;
      throw;
    }
  }
  delete[] edges;
}

}  // namespace quob::transform

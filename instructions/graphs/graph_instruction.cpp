// GRAPH: reads the series and options, computes the scales and records the graph in the
// order the players expect: headers, key, labels, axes, highlights, frame, lines, families.
#include "instructions/graphs/graph_instruction.h"

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/builders/attached_labels.h"
#include "graphics/builders/axis_scale.h"
#include "graphics/builders/family_range.h"
#include "graphics/builders/family_recording.h"
#include "graphics/builders/highlights.h"
#include "graphics/builders/pane_placement.h"
#include "graphics/builders/value_lines.h"
#include "instructions/graphs/graph_arrays.h"
#include "instructions/graphs/graph_page.h"
#include "instructions/graphs/pane_opening.h"
#include "instructions/graphs/graph_series.h"
#include "instructions/graphs/last_graph.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "interpreter/reader/debug_switches.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/type_table.h"
#include "language/working_calendar.h"
#include "runtime/errors/error_report.h"

namespace quob::graphinstr {
namespace {

using transform::OptionGiven;
using transform::OptionInteger;
using transform::OptionReal;
using transform::OptionSet;
using transform::OptionSwitch;
using transform::OptionText;

// Options of GRAPH, in the order of its option list.
enum GraphOption {
  // Each position is the option number handed to OptionSet, OptionReal and the rest (kWIN is 0,
  // kSAM is 1), so inserting or moving a name shifts every option after it.
  kWIN, kSAM, kHEA, kSUB, kFOO, kHLA, kVLA, kPAT, kSTY, kKEY, kKLA, kKHE, kKWI, kKBO, kMAX, kMIN, kSCA, kEXT,
  kAXI, kVTI, kSHA, kGRI, kNUM, kTIC, kDAT, kXLA, kOVE, kOMA, kOMI, kOVC, kOVL, kOVS, kOVK, kOVR, kLOG, kPIC,
  kKSA, kBOX, kVGR, kFRA, kSMP, kROW, kCOL, kHEI, kWID, kSER, kSYM
};

constexpr int kNoSeries = 506;

// LINESTYLE values the rules name.
constexpr std::int32_t kLine = 1, kBar = 3, kStacked = 4, kOverlapping = 5, kHighLow = 6, kStep = 7,
                       kSymbols = 8, kFan = 10, kSpike = 12;
// KEYPOSITION values.
constexpr std::int32_t kKeyNone = 1, kKeyLowerRight = 5, kKeyAbove = 6, kKeyRight = 9, kKeyAttached = 10,
                       kKeyBelow = 7;
constexpr std::int32_t kNoFrame = 2;

// Styles whose vertical scale must include zero; ScaleEnds widens the range for them.
bool TakesZero(std::int32_t style) {
  return style == kBar || style == kStacked || style == kOverlapping || style == kSpike;
}
// Styles recorded entry by entry across the series, instead of one series after another.
bool ByEntry(std::int32_t style) { return style == kStacked || style == kHighLow || style == kFan; }

// One series of the graph.
struct GraphedSeries {
  // Points at a series owned elsewhere. The range below is the one left by FitGraphSeries, not the
  // raw card fields.
  language::SERIES* series = nullptr;
  std::int64_t first = 0, last = 0;
  std::int32_t style = 0;
};

// Gives an empty card field as kNotGiven. A REAL value is cut toward zero, so 3.7 becomes 3; any
// other type is read as a 64-bit integer.
std::int64_t CardEntry(const interp::CardItem& item) {
  if (item.type == 0 || item.value == nullptr) return transform::kNotGiven;
  if (item.type == language::kTypeReal) return static_cast<std::int64_t>(*static_cast<const double*>(item.value));
  return *static_cast<const std::int64_t*>(item.value);
}

// The series the SER option gives: series, or series numbers.
std::vector<language::SERIES*> SeriesOption() {
  // An empty result sends ReadSeries to the supplementary cards.
  std::vector<language::SERIES*> out;
  if (!OptionSet(kSER)) return out;
  const auto* array = static_cast<const language::MATRIX*>(transform::OptionObject(kSER));
  if (array == nullptr) return out;
  if (array->RawData() == nullptr) runtime::ReportError(601, array->Name());
  // An array of series holds the series themselves, one an element; one of INTEGER their numbers.
  const bool series = transform::IsSeriesType(array->ElementType());
  if (!series && array->ElementType() != language::kTypeInteger) runtime::ReportError(kNoSeries);
  auto* data = static_cast<unsigned char*>(array->RawData());
  for (std::int64_t i = 0; i < array->ElementCount(); ++i) {
    // Series elements are whole SERIES objects laid end to end, so the step is the element size in
    // bytes; the pointers lead into the array itself. Integer elements are looked up by number,
    // and an unknown number gives the null tested next.
    language::SERIES* s = series ? reinterpret_cast<language::SERIES*>(data + i * array->ElementSize())
                                 : language::GetSeriesByNumber(reinterpret_cast<const std::int64_t*>(data)[i]);
    if (s == nullptr) runtime::ReportError(kNoSeries);
    out.push_back(s);
  }
  return out;
}

// Reads the series (SER or the cards), fits and reserves each.
std::vector<GraphedSeries> ReadSeries(const std::vector<std::int32_t>& sym, bool sym_given) {
  std::vector<language::SERIES*> listed = SeriesOption();
  const bool from_option = !listed.empty();
  // A filled SER array fixes the count and the entry parameter is then ignored. A missing count or
  // one below 1 means one series, so callers can rely on at least one.
  std::int64_t d = from_option ? static_cast<std::int64_t>(listed.size()) : transform::EntryParameter(1);
  if (d == transform::kNotGiven || d < 1) d = 1;
  // Checked before the loop because sym is indexed by series position below.
  if (sym_given) CheckArrayLength(sym.size(), d);
  const std::int64_t range = language::GetTypeTable().Intern(language::kCatDescriptor, 16, 0);
  // Three types but four card items: the range descriptor fills items 1 and 2 with start and end,
  // which puts the style at item 3.
  const std::vector<std::int64_t> types = {language::kTypeSeriesReal, range, language::kTypeInteger};
  std::vector<GraphedSeries> out(static_cast<std::size_t>(d));
  for (std::int64_t i = 0; i < d; ++i) {
    GraphedSeries& g = out[static_cast<std::size_t>(i)];
    std::int64_t start = transform::kNotGiven, end = transform::kNotGiven;
    std::int32_t style = 0;
    if (from_option) {
      g.series = listed[static_cast<std::size_t>(i)];
    } else {
      const std::vector<interp::CardItem> card = interp::NextSupplementaryCard(i, types);
      // Fields past the end of a short card read as empty items, so the code below needs no length
      // checks.
      auto item = [&](std::size_t k) { return k < card.size() ? card[k] : interp::CardItem{}; };
      if (item(0).type == 0 || item(0).value == nullptr) runtime::ReportError(kNoSeries);
      g.series = static_cast<language::SERIES*>(item(0).value);
      start = CardEntry(item(1));
      end = CardEntry(item(2));
      if (item(3).type != 0 && item(3).value != nullptr) style = static_cast<std::int32_t>(CardEntry(item(3)));
    }
    if (g.series->ElementType() != language::kTypeReal) runtime::ReportError(kNoSeries);
    // Start and end go in by address and come back fitted. For series from SER both go in as
    // kNotGiven.
    FitGraphSeries(g.series, &start, &end);
    g.first = start, g.last = end;
    // The card's style wins, then SYM, then the position counted from 1: the third series with
    // neither gets style 3. A card style of 0 counts as not given.
    g.style = style != 0 ? style : sym_given ? sym[static_cast<std::size_t>(i)] : static_cast<std::int32_t>(i + 1);
  }
  return out;
}

// The range of one scale: data ends, MIN and MAX, and 0 for bar-like styles.
void ScaleEnds(double* lo, double* hi, int min_option, int max_option, bool zero) {
  // MIN and MAX replace the data ends first and zero is applied last, so it wins: MIN=5 with a bar
  // style still gives a low end of 0.
  double v;
  if (RealOptionValue(max_option, &v)) *hi = v;
  if (RealOptionValue(min_option, &v)) *lo = v;
  if (zero) *lo = std::min(*lo, 0.0), *hi = std::max(*hi, 0.0);
}

// The calendar of the horizontal axis: the workspace's dates, or entry numbers from NUM.
runtime::ECalendar AxisCalendar(std::int64_t start) {
  const runtime::ECalendar& work = language::WorkingCalendar();
  // These calendars have no usable dates, so the axis falls back to entry numbers even when dates
  // are asked for.
  const bool numbered_kind = work.calendar_class == runtime::kUndated || work.calendar_class == runtime::kIrregular ||
                             (work.calendar_class == runtime::kMapped && work.mapping_table == nullptr);
  if (OptionSwitch(kDAT) && !OptionSet(kNUM) && !numbered_kind) return work;
  runtime::ECalendar numbers;
  numbers.calendar_class = runtime::kUndated;
  numbers.frequency = 1;
  const std::int64_t first_label = OptionSet(kNUM) ? OptionInteger(kNUM) : start;
  // start_number belongs to entry 1, so it is moved back to make the entry at start carry
  // first_label. With NUM=0 and start=5 it is -4, and entry 5 reads 0. Without NUM it is 1, and
  // entries show their own numbers.
  numbers.start_number = static_cast<std::int32_t>(first_label - start + 1);
  return numbers;
}

}  // namespace

// Options, series, ranges and scales are worked out before recording opens; after that the order
// of calls is the order of the recorded graph. The local vectors for styles, items and labels must
// stay alive and unresized until the end, because the families and the key hold raw pointers into
// them.
void InstrGRAPH() {
  bool sym_given = false, kla_given = false, xla_given = false, vgr_given = false;
  const std::vector<std::int32_t> sym = IntegerArrayOption(kSYM, &sym_given);
  const std::vector<std::string> kla = TextArrayOption(kKLA, &kla_given);
  const std::vector<std::string> xla = TextArrayOption(kXLA, &xla_given);
  const std::vector<double> vgr = RealArrayOption(kVGR, &vgr_given);
  const TickOption vti = TickOptionOf(kVTI, 9);

  std::vector<GraphedSeries> list = ReadSeries(sym, sym_given);
  const std::int64_t d = static_cast<std::int64_t>(list.size());

  // Overlay: the last N series.
  const std::int32_t overlay_style = OptionGiven(kOVE) || OptionSet(kOVE) ? static_cast<std::int32_t>(OptionInteger(kOVE)) : 0;
  std::int64_t n_overlay = 0;
  // Capped at d - 1 so at least one series stays in the main family. With 3 series and a count of
  // 5, two are overlaid; with a single series there is no overlay.
  if (overlay_style > 0) n_overlay = std::clamp<std::int64_t>(OptionInteger(kOVC), 0, d - 1);
  const bool overlay = n_overlay > 0;
  const std::int64_t n_main = d - n_overlay;
  // Overlaid series get key entries only when OVK is on. KLA needs one text for each key, not for
  // each series.
  const std::int64_t keys = OptionSwitch(kOVK) ? d : n_main;
  if (kla_given) CheckArrayLength(kla.size(), keys);

  // Key labels and style numbers.
  std::vector<std::string> label_text(static_cast<std::size_t>(d));
  std::vector<const char*> labels(static_cast<std::size_t>(d), nullptr);
  std::vector<std::int32_t> styles(static_cast<std::size_t>(d));
  for (std::int64_t i = 0; i < d; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    styles[k] = list[k].style;
    if (i < keys) label_text[k] = kla_given ? kla[k].substr(0, 255) : SeriesLabel(list[k].series);
  }
  // Pointers are taken only after all the texts are in place, since assigning a string may move
  // its characters. Series without a key keep a null label.
  for (std::size_t k = 0; k < label_text.size(); ++k)
    if (static_cast<std::int64_t>(k) < keys) labels[k] = label_text[k].c_str();

  // Graph range.
  std::int64_t first = transform::kNotGiven, last = transform::kNotGiven;
  // The graph range starts as the union of the fitted series ranges; the SMP formula is then
  // applied in CompleteGraphRange.
  for (const GraphedSeries& g : list) Unite(&first, &last, g.first, g.last);
  const transform::CompiledFormula smp = transform::OptionFormula(kSMP);
  const language::ESample range = CompleteGraphRange(first, last, smp);
  graphics::GraphRange() = {range.start, range.end};

  std::vector<graphics::GraphSeriesItem> items(static_cast<std::size_t>(d));
  for (std::int64_t i = 0; i < d; ++i) {
    const GraphedSeries& g = list[static_cast<std::size_t>(i)];
    items[static_cast<std::size_t>(i)] = SeriesItem(g.series, g.first, g.last);
  }
  const std::int32_t main_style = static_cast<std::int32_t>(std::max<std::int64_t>(OptionInteger(kSTY), 1));
  const std::int32_t mode = OptionSwitch(kPAT) ? 0 : 1;
  graphics::GraphFamily main;
  main.colour_mode = mode;
  main.count = n_main;
  main.start = range.start, main.end = range.end;
  main.mask = range.mask;
  main.styles = styles.data();
  main.items = items.data();
  main.style = main_style;
  main.bar_type = 2;
  // Copies range, mask and colour mode from main, then moves the pointers past the main series:
  // with 5 series and 2 overlaid, over starts at index 3. Later changes to main do not reach this
  // copy, so each family gets its own vertical mapping below.
  graphics::GraphFamily over = main;
  over.count = n_overlay;
  over.styles = styles.data() + n_main;
  over.items = items.data() + n_main;
  over.style = overlay_style;

  // Scales.
  double ovr = OptionReal(kOVR);
  // Written as a negation so that a NaN also falls back to 1, as any fraction outside 0 to 1 does.
  if (!(ovr >= 0 && ovr <= 1)) ovr = 1;
  // OVS gives one common scale only when the overlay has the full height. An OVR below 1 forces
  // two scales even with OVS on.
  const bool two_scales = overlay && !(OptionSwitch(kOVS) && ovr == 1);
  const bool shared = overlay && !two_scales;
  double lo = 0, hi = 0;
  graphics::FamilyRange(main, &lo, &hi);
  if (shared) {
    double olo, ohi;
    // On a common scale the overlay widens the main range, but only if FamilyRange reports
    // success.
    if (graphics::FamilyRange(over, &olo, &ohi)) lo = std::min(lo, olo), hi = std::max(hi, ohi);
  }
  // On a common scale a bar-like overlay pulls zero in for the main series too.
  ScaleEnds(&lo, &hi, kMIN, kMAX, TakesZero(main_style) || (shared && TakesZero(overlay_style)));
  double olo = 0, ohi = 0;
  if (two_scales) {
    graphics::FamilyRange(over, &olo, &ohi);
    ScaleEnds(&olo, &ohi, kOMI, kOMA, TakesZero(overlay_style));
  }
  double log_base = 0;
  // Only a base above 1 makes the mappings logarithmic. LOG=1 is passed on to the axes, but the
  // mappings stay linear; below 1 the option is ignored.
  if (double v; RealOptionValue(kLOG, &v) && v >= 1) log_base = v;
  if (log_base > 1) {
    // The count is d and not n_main, so overlaid series are checked as well. A negative item means
    // no offending value was found.
    const NonPositiveValue bad = FirstNonPositive(main, items.data(), d);
    if (bad.item >= 0) ReportNonPositiveForLog("LOG", SeriesLabel(list[static_cast<std::size_t>(bad.item)].series).c_str(), bad);
  }
  const std::int32_t scale_choice = static_cast<std::int32_t>(OptionInteger(kSCA));
  const std::int32_t tick_style = OptionSwitch(kEXT) ? 3 : 1;

  graphics::AxisSetup axis;
  axis.most = vti.most;
  axis.ticks = vti.values.empty() ? nullptr : vti.values.data();
  axis.tick_count = static_cast<int>(vti.values.size());
  axis.log_base = log_base;
  // With two scales the main axis goes left whatever SCA says, leaving the right side to the
  // overlay.
  axis.position = two_scales ? graphics::kLeftPartial : scale_choice;
  axis.tick_style = tick_style;
  if (const char* pic = OptionText(kPIC)) axis.mask = pic;
  axis.zero_line = OptionSwitch(kAXI);
  graphics::AxisSetup oaxis;
  oaxis.most = 9;
  oaxis.log_base = log_base;
  // Only the low 12 bits of SCA are compared here; a 4 there carries over to the overlay axis,
  // which otherwise goes on the right.
  oaxis.position = (scale_choice & 0xFFF) == 4 ? 4 : graphics::kRightPartial;
  oaxis.tick_style = tick_style;
  oaxis.zero_line = false;

  // Key representations and position.
  std::int32_t main_rep = graphics::KeyRepOfLineStyle(main_style);
  std::int32_t over_rep = graphics::KeyRepOfLineStyle(overlay ? overlay_style : 0);
  // Switching KSA off sets both representations to 4, which also settles the recording order of
  // the two families further down.
  if (!OptionSwitch(kKSA)) main_rep = over_rep = 4;
  std::int32_t key = static_cast<std::int32_t>(std::max<std::int64_t>(OptionInteger(kKEY), 1));
  // Attached labels are kept for line, step and symbol styles only; for other styles the key moves
  // below the graph.
  if (key == kKeyAttached && main_style != kLine && main_style != kStep && main_style != kSymbols) key = kKeyBelow;
  double khe = 0, kwi = 0;
  const bool khe_given = RealOptionValue(kKHE, &khe), kwi_given = RealOptionValue(kKWI, &kwi);
  const int overlay_keys = static_cast<int>(keys - n_main);
  // Recorded at one of two points depending on the key position. Unset KHE and KWI are passed as
  // null, not as 0.
  auto legend = [&](graphics::GraphRecorder& r) {
    r.LegendDraw(labels.data(), styles.data(), graphics::GENERALMODE(mode), graphics::KEYPOSITION(key),
                 static_cast<int>(keys), overlay_keys, graphics::KEYREP(main_rep), graphics::KEYREP(over_rep),
                 khe_given ? &khe : nullptr, kwi_given ? &kwi : nullptr, OptionSwitch(kKBO) ? 1 : 0);
  };

  const transform::CompiledFormula sha = transform::OptionFormula(kSHA), gri = transform::OptionFormula(kGRI);
  const std::vector<double> shade = FormulaValues(range, sha), grid = FormulaValues(range, gri);

  // Recording.
  const GraphTarget target =
      BeginGraphRecording(GraphTitle(OptionText(kWIN), OptionText(kHEA), OptionText(kFOO)), GraphSizeOptions(kWID, kHEI));
  graphics::GraphRecorder& r = *target.recorder;
  const PanePosition pane = PanePositionOf(2, kCOL, kROW);
  graphics::PlacePane(r, static_cast<int>(pane.row), static_cast<int>(pane.column));
  r.ViewportShrink(kPlotMargins);
  RecordHeaders(r, OptionText(kHEA), OptionText(kSUB), OptionText(kFOO));
  // No key and positions 6 to 9 are recorded before the plot. Positions 2 to 5 wait until the
  // series are done.
  if (key == kKeyNone || (key >= kKeyAbove && key <= kKeyRight)) legend(r);
  if (const char* t = OptionText(kHLA)) r.HLabel(t);
  const char* vla = OptionText(kVLA);
  const char* ovl = OptionText(kOVL);
  if (vla != nullptr || ovl != nullptr)
    r.VLabels(vla, ovl, graphics::SCALEPOSITION(two_scales && ovl != nullptr ? 3 : scale_choice));
  // Takes the ends by address and may change them, so the mapping must be set up after this call
  // to agree with the recorded axis.
  graphics::RecordAxisInit(r, axis, &lo, &hi, PaneWantsEqualScales(r));
  // OVR is the share of the height each family gets, main from the bottom and overlay from the
  // top. With 0.6 the main series use 0 to 0.6 and the overlay 0.4 to 1, so the two bands overlap.
  const double main_top = two_scales ? ovr : 1.0;
  axis.mapping.Init(0, main_top, lo, hi, log_base > 1 ? 1 : 0);
  main.vertical = axis.mapping;
  if (two_scales) {
    graphics::RecordAxisInit(r, oaxis, &olo, &ohi, false);
    oaxis.mapping.Init(1 - ovr, 1, olo, ohi, log_base > 1 ? 1 : 0);
    over.vertical = oaxis.mapping;
  } else {
    // On a common scale the overlay borrows the main mapping, which must already be initialised.
    over.vertical = axis.mapping;
  }
  const std::int64_t entries = range.end - range.start + 1;
  if (xla_given) {
    graphics::LabelTexts texts;
    // Axis texts are cut to 255 characters, like the key labels.
    for (const std::string& t : xla) texts.push_back(t.substr(0, 255));
    r.HAxisStrings(graphics::SCALEPOSITION(1), graphics::SCALETYPE(2), graphics::TICKSTYLE(OptionSwitch(kTIC) ? 1 : 0), 0,
                   static_cast<int>(entries), std::move(texts));
  } else {
    r.TSAxis(AxisCalendar(range.start), OptionSwitch(kTIC) ? 1 : 0);
  }
  // Grid and shading go in ahead of the axes and series, so those are drawn over them. An empty
  // formula result is passed as null.
  graphics::RecordHighlights(r, grid.empty() ? nullptr : grid.data(), shade.empty() ? nullptr : shade.data(), entries);
  graphics::RecordAxisDraw(r, axis);
  if (two_scales) graphics::RecordAxisDraw(r, oaxis);
  r.AxesDone();
  // With BOX off, FRA is ignored and no frame is asked for.
  r.GraphFrame(OptionSwitch(kBOX) ? static_cast<int>(OptionInteger(kFRA)) : kNoFrame);
  if (vgr_given) graphics::RecordValueLines(r, graphics::ValueAxis::kVertical, vgr, axis.mapping);
  auto record = [&](const graphics::GraphFamily& f) {
    if (f.count <= 0) return;
    if (ByEntry(f.style)) graphics::RecordFamilyByEntry(r, f);
    else graphics::RecordFamilyBySeries(r, f);
  };
  // What is recorded later covers what came earlier. The overlay goes underneath only when its
  // representation is 1 and the main one is not; otherwise the main series come first.
  if (overlay && over_rep == 1 && main_rep != 1) {
    record(over);
    record(main);
  } else {
    record(main);
    if (overlay) record(over);
  }
  if (key > kKeyNone && key <= kKeyLowerRight) legend(r);
  // Needs the final main.vertical set above. Only the main family is passed, so overlaid series
  // get no attached label.
  if (key == kKeyAttached) graphics::PlaceAttachedLabels(r, main, labels.data(), interp::GetDebugSwitches().activity_trace);
  // Keeps the entry range and the main mapping, not the overlay's, so later text is placed on the
  // main scale.
  LastGraphState() = {LastGraphKind::kEntries, range.start, range.end, {}, axis.mapping};  // for GRTEXT
  FinishGraphRecording(target);
}

}  // namespace quob::graphinstr

// GBOX reads its series cards, finds the graph range and the groups, scales the vertical
// axis to every value drawn, and records one box per series and group.
#include "instructions/graphs/gbox_instruction.h"

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "graphics/builders/axis_scale.h"
#include "graphics/builders/box_plot.h"
#include "graphics/builders/pane_placement.h"
#include "graphics/builders/value_lines.h"
#include "graphics/graph_recorder.h"
#include "instructions/graphs/box_groups.h"
#include "instructions/graphs/graph_arrays.h"
#include "instructions/graphs/graph_page.h"
#include "instructions/graphs/graph_series.h"
#include "instructions/graphs/last_graph.h"
#include "instructions/graphs/pane_opening.h"
#include "instructions/transform/compiled_formula.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/series/series_access.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/opcodes.h"
#include "language/predefined_types.h"
#include "language/sample.h"
#include "runtime/errors/error_report.h"

namespace quob::graphinstr {
namespace {

// InstrGBO gathers all its data first: cards, common range, groups, labels and boxes. After that
// it opens a recording and writes the graph in order: pane, headings, axes, frame, grid lines,
// boxes. The cards give the union of the series' ranges, which completes the sample; the grouping
// formula may then narrow the sample before its mask is used. Limits and ticks are fixed before
// the vertical mapping is made, and all later drawing goes through that mapping.
enum Option {
  kWIN, kSAM, kHEA, kSUB, kFOO, kHLA, kVLA, kMAX, kMIN, kSCA, kEXT, kAXI, kVTI, kLOG, kPIC, kVGR, kFRA,
  kSMP, kGRO, kLAB, kROW, kCOL, kHEI, kWID,
};

constexpr std::int64_t kRangeItems = 44;  // a start and an end on the card
constexpr int kErrNoEntries = 510;

// The series of the cards, each fitted to its range with its storage covering it.
std::vector<BoxSeries> ReadBoxCards(std::int64_t count, std::int64_t* first, std::int64_t* last) {
  const std::vector<std::int64_t> types = {language::kTypeSeriesReal, kRangeItems, language::kTypeInteger};
  std::vector<BoxSeries> out;
  for (std::int64_t i = 0; i < count; ++i) {
    const std::vector<interp::CardItem> card = interp::NextSupplementaryCard(i, types);
    // Reads a range item by its position on the card; one that is absent or empty counts as not
    // given, which leaves that end of the range to FitGraphSeries.
    auto entry = [&](std::size_t k) {
      return k < card.size() && card[k].type != 0 && card[k].value != nullptr
                 ? *static_cast<const std::int64_t*>(card[k].value) : transform::kNotGiven;
    };
    // An empty card gives a null series, which is passed on to FitGraphSeries like any other.
    auto* series = card.empty() || card[0].type == 0 ? nullptr : static_cast<language::SERIES*>(card[0].value);
    std::int64_t start = entry(1), end = entry(2);
    // Comes before SeriesItem because it may change start and end, and the item is built from the
    // fitted range.
    FitGraphSeries(series, &start, &end);
    const graphics::GraphSeriesItem item = SeriesItem(series, start, end);
    // Holds a pointer to the series' values and no copy, so the series must keep its storage until
    // CollectBoxes has run.
    out.push_back({item.data, item.first, item.last, SeriesLabel(series)});
    // Widens the common range card by card; it starts as not given in InstrGBO.
    Unite(first, last, item.first, item.last);
  }
  return out;
}

// True for a formula that is the constant 0 (one literal, then the end of the code).
bool IsConstantZero(const transform::CompiledFormula& formula) {
  const std::int64_t* c = formula.Code();
  // The end mark must lie just two words past the header, room for one operation and its operand.
  // A longer formula is not recognised, even if its value would be 0.
  if (c == nullptr || c[interp::kHeaderEnd] != interp::kHeaderWords + 2) return false;
  const std::int64_t op = c[interp::kHeaderWords], v = c[interp::kHeaderWords + 1];
  // The operand of a real literal is the bit pattern of a double, hence the cast. The comparison
  // accepts negative zero too.
  return (op == interp::kOpPushInteger && v == 0) || (op == interp::kOpPushReal && std::bit_cast<double>(v) == 0.0);
}

// The grouping values by entry of the range; entries where they are missing leave the sample.
const double* GroupValues(language::ESample& sample) {
  const transform::CompiledFormula formula = transform::OptionFormula(kGRO);
  // A constant 0 counts as no grouping, and the null result makes CollectBoxes build one box per
  // series.
  if (!formula.Given() || IsConstantZero(formula)) return nullptr;
  return language::ESample::EvaluateSeries(sample, &formula, 1);
}

}  // namespace

void InstrGBO() {
  // An absent count means one card, and zero or a negative count is raised to 1.
  const std::int64_t count = std::max<std::int64_t>(
      transform::EntryParameter(1) != transform::kNotGiven ? transform::EntryParameter(1) : 1, 1);
  std::int64_t first = transform::kNotGiven, last = transform::kNotGiven;
  const std::vector<BoxSeries> series = ReadBoxCards(count, &first, &last);
  language::ESample sample = CompleteGraphRange(first, last, transform::OptionFormula(kSMP));
  // Has to run before the sample is counted and its mask is taken, since missing group values
  // change the sample.
  const double* groups = GroupValues(sample);
  // Grouping can empty the sample. This is reported here, before a recording has been opened.
  if (groups != nullptr && language::ESample::Count(sample) == 0) runtime::ReportError(kErrNoEntries);
  bool given = false;
  const std::vector<std::string> labels = TextArrayOption(kLAB, &given);
  const std::vector<double> grid = RealArrayOption(kVGR, &given);
  const BoxSet set = CollectBoxes(series, {sample.start, sample.end, transform::MaskFromStart(sample), groups}, labels);

  const char* header = interp::OptionText(kHEA);
  const GraphTarget target = BeginGraphRecording(GraphTitle(interp::OptionText(kWIN), header, interp::OptionText(kFOO)),
                                                 GraphSizeOptions(kWID, kHEI));
  graphics::GraphRecorder& r = *target.recorder;
  const PanePosition pane = PanePositionOf(2, kCOL, kROW);
  graphics::PlacePane(r, static_cast<int>(pane.row), static_cast<int>(pane.column));
  r.ViewportShrink(kPlotMargins);
  RecordHeaders(r, header, interp::OptionText(kSUB), interp::OptionText(kFOO));
  if (interp::OptionText(kHLA) != nullptr) r.HLabel(interp::OptionText(kHLA));
  const auto position = static_cast<std::int32_t>(interp::OptionInteger(kSCA));
  if (interp::OptionText(kVLA) != nullptr) r.VLabels(interp::OptionText(kVLA), nullptr, graphics::SCALEPOSITION(position));

  // The data range is the starting point and each limit option replaces its own end, so one may be
  // set without the other. With no values drawn, both start at 0.
  double low = set.minimum, high = set.maximum;
  RealOptionValue(kMAX, &high);
  RealOptionValue(kMIN, &low);
  const TickOption ticks = TickOptionOf(kVTI, 9);
  graphics::AxisSetup axis;
  axis.most = ticks.most;
  // Points into ticks, which therefore has to stay unchanged until the axis has been drawn.
  axis.ticks = ticks.values.empty() ? nullptr : ticks.values.data();
  axis.tick_count = static_cast<int>(ticks.values.size());
  double base = 0;
  // A base of 1 or less is dropped and the scale stays linear.
  axis.log_base = RealOptionValue(kLOG, &base) && base > 1 ? base : 0;
  if (interp::OptionText(kPIC) != nullptr) axis.mask = interp::OptionText(kPIC);
  axis.tick_style = interp::OptionSwitch(kEXT) ? 3 : 1;
  axis.position = position;
  axis.zero_line = interp::OptionSwitch(kAXI);
  graphics::RecordAxisInit(r, axis, &low, &high, PaneWantsEqualScales(r));
  // Follows RecordAxisInit, which receives low and high by address and can move them; a mapping
  // made earlier could disagree with the axis.
  axis.mapping.Init(0, 1, low, high, axis.log_base > 1 ? 1 : 0);

  const int boxes = static_cast<int>(set.boxes.size());
  // The horizontal scale has no numbers: it shows one text per box, and CollectBoxes supplies
  // exactly as many labels as boxes.
  r.HAxisStrings(graphics::SCALEPOSITION(1), graphics::SCALETYPE(3), graphics::TICKSTYLE(0), 1, boxes, set.labels);
  graphics::RecordAxisDraw(r, axis);
  r.AxesDone();
  r.GraphFrame(static_cast<int>(interp::OptionInteger(kFRA)));
  graphics::RecordValueLines(r, graphics::ValueAxis::kVertical, grid, axis.mapping);
  std::vector<const double*> sorted;
  // The boxes are already ascending, as the plot needs. An empty box is passed with a count of 0
  // and still takes up its place, so the others stay above their labels.
  for (int i = 0; i < boxes; ++i) {
    const std::vector<double>& values = set.boxes[static_cast<std::size_t>(i)];
    sorted.resize(values.size());
    // The recorder wants pointers to the values, not the values. They point into set, and the
    // pointer vector is reused for each box.
    for (std::size_t k = 0; k < values.size(); ++k) sorted[k] = &values[k];
    graphics::RecordBoxPlot(r, sorted.data(), static_cast<std::int64_t>(sorted.size()), graphics::BoxSpan(i, boxes),
                            axis.mapping);
  }
  // Keeps the entry range and the vertical mapping of this graph. The horizontal mapping is left
  // at its default, since boxes stand at places and not at numeric values.
  LastGraphState() = {LastGraphKind::kEntries, sample.start, sample.end, {}, axis.mapping};
  FinishGraphRecording(target);
}

}  // namespace quob::graphinstr

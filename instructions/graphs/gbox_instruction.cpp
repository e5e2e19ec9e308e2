// GBOX reads its series cards, finds the graph range and the groups, scales the vertical
// axis to every value drawn, and records one box per series and group.
#include "instructions/graphs/gbox_instruction.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/builders/axis_scale.h"
#include "instructions/graphs/axis_options.h"
#include "graphics/builders/box_plot.h"
#include "graphics/builders/pane_levels.h"
#include "graphics/builders/value_lines.h"
#include "graphics/graph_recorder.h"
#include "instructions/graphs/box_groups.h"
#include "instructions/graphs/graph_option_arrays.h"
#include "instructions/graphs/graph_series_range.h"
#include "instructions/graphs/last_graph.h"
#include "instructions/graphs/pane_opening.h"
#include "instructions/transform/compiled_formula.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "interpreter/reader/option_values.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/sample.h"
#include "language/series.h"
#include "runtime/errors/error_report.h"

namespace quob::graphinstr {
namespace {

enum Option {
  kWIN, kSAM, kHEA, kSUB, kFOO, kHLA, kVLA, kMAX, kMIN, kSCA, kEXT, kAXI, kVTI, kLOG, kPIC, kVGR, kFRA,
  kSMP, kGRO, kLAB, kROW, kCOL, kHEI, kWID,
};

constexpr std::int64_t kRangeItems = 44;  // a start and an end on the card

// The series of the cards, each fitted to its range with its storage covering it.
std::vector<GraphSeriesRange> ReadBoxCards(std::int64_t count) {
  const std::vector<std::int64_t> types = {language::kTypeSeriesReal, kRangeItems, language::kTypeInteger};
  std::vector<GraphSeriesRange> out;
  for (std::int64_t i = 0; i < count; ++i) {
    const std::vector<interp::CardItem> card = interp::NextSupplementaryCard(i, types);
    auto entry = [&](std::size_t k) {
      return k < card.size() && card[k].type != 0 && card[k].value != nullptr
                 ? *static_cast<const std::int64_t*>(card[k].value) : kEntryNotGiven;
    };
    auto* series = card.empty() || card[0].type == 0 ? nullptr : static_cast<language::SERIES*>(card[0].value);
    out.push_back(FitGraphSeries(series, entry(1), entry(2)));
  }
  return out;
}

// The grouping values by entry of the range, with entries where they are missing left out.
const double* GroupValues(language::ESample& sample) {
  const transform::CompiledFormula formula = transform::OptionFormula(kGRO);
  if (!formula.Given() || IsConstantZero(formula)) return nullptr;
  return language::ESample::EvaluateSeries(sample, &formula, 1);
}

}  // namespace

void InstrGBO() {
  const std::int64_t count = transform::ParameterGiven(1) ? std::max<std::int64_t>(transform::EntryParameter(1), 1) : 1;
  std::vector<GraphSeriesRange> cards = ReadBoxCards(count);
  const transform::CompiledFormula smpl = transform::OptionFormula(kSMP);
  language::ESample sample = GraphRangeOf(cards, smpl);
  const double* groups = GroupValues(sample);

  std::vector<BoxSeries> series;
  for (const GraphSeriesRange& c : cards) series.push_back({c.values, c.first, c.last, c.name});
  std::vector<std::string> labels;
  if (interp::OptionGiven(kLAB)) labels = StringArrayValues(static_cast<language::MATRIX*>(interp::OptionObject(kLAB)));
  const BoxSample box_sample{sample.start, sample.end, MaskFrom(sample), groups};
  const BoxSet set = CollectBoxes(series, box_sample, labels);
  const std::vector<double> grid = OptionalRealArray(kVGR);

  const PaneRequest pane = ReadPaneRequest(kWIN, kHEA, kFOO, kHEI, kWID, kCOL, kROW, 2);
  graphics::GraphRecorder& r = OpenGraphOrPane(pane);
  RecordHeaders(r, interp::OptionText(kHEA), interp::OptionText(kSUB), interp::OptionText(kFOO));
  if (interp::OptionText(kHLA) != nullptr) r.HLabel(interp::OptionText(kHLA));
  if (interp::OptionText(kVLA) != nullptr)
    r.VLabels(interp::OptionText(kVLA), nullptr, graphics::SCALEPOSITION(static_cast<std::int32_t>(interp::OptionInteger(kSCA))));

  double low = set.minimum, high = set.maximum;
  if (interp::OptionGiven(kMAX) && std::isfinite(interp::OptionReal(kMAX))) high = interp::OptionReal(kMAX);
  if (interp::OptionGiven(kMIN) && std::isfinite(interp::OptionReal(kMIN))) low = interp::OptionReal(kMIN);
  AxisOptions options;
  ReadAxisOptions(options, kVTI, 9, kPIC, kLOG);
  graphics::AxisSpec& axis = options.spec;
  axis.tick_style = interp::OptionSwitch(kEXT) ? 3 : 1;
  axis.position = static_cast<std::int32_t>(interp::OptionInteger(kSCA));
  axis.scale_type = 0;
  axis.zero_line = interp::OptionSwitch(kAXI);
  graphics::RecordAxisInit(r, axis, &low, &high, graphics::PaneLevelEqualScales(r));
  axis.mapping.Init(0, 1, low, high, axis.log_base > 1 ? 1 : 0);

  const int boxes = static_cast<int>(set.boxes.size());
  r.HAxisStrings(graphics::SCALEPOSITION(1), graphics::SCALETYPE(3), graphics::TICKSTYLE(0), 1, boxes, set.labels);
  graphics::RecordAxisDraw(r, axis);
  r.AxesDone();
  r.GraphFrame(static_cast<int>(interp::OptionInteger(kFRA)));
  graphics::RecordValueLines(r, graphics::ValueAxis::kVertical, grid, axis.mapping);
  std::vector<const double*> sorted;
  for (int i = 0; i < boxes; ++i) {
    const std::vector<double>& values = set.boxes[static_cast<std::size_t>(i)];
    sorted.resize(values.size());
    for (std::size_t k = 0; k < values.size(); ++k) sorted[k] = &values[k];
    graphics::RecordBoxPlot(r, sorted.data(), static_cast<std::int64_t>(sorted.size()), graphics::BoxSpan(i, boxes),
                            axis.mapping);
  }
  LastGraph& last = LastGraphState();
  last.kind = LastGraphKind::kEntries, last.first = sample.start, last.last = sample.end;
  last.vertical = axis.mapping;
  FinishGraph();
}

}  // namespace quob::graphinstr

// GCONTOUR checks its grid and option arrays before anything is recorded, then records the
// frame of a scatter-like graph and the contour segments of every level.
#include "instructions/graphs/gcontour_instruction.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "graphics/builders/axis_scale.h"
#include "graphics/builders/contour_lines.h"
#include "graphics/builders/pane_placement.h"
#include "graphics/builders/value_lines.h"
#include "graphics/graph_recorder.h"
#include "instructions/graphs/graph_arrays.h"
#include "instructions/graphs/graph_page.h"
#include "instructions/graphs/last_graph.h"
#include "instructions/graphs/pane_opening.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/reader/option_values.h"
#include "language/matrix.h"
#include "runtime/errors/error_report.h"

namespace quob::graphinstr {
namespace {

enum Option {
  kWIN, kSAM, kHEA, kSUB, kFOO, kHLA, kVLA, kX, kY, kF, kNUM, kCON, kVMA, kVMI, kHMA, kHMI, kAXI, kEXT, kVSC,
  kHSC, kVTI, kHTI, kXLA, kHLO, kVLO, kHPI, kVPI, kHGR, kVGR, kHSH, kVSH, kBOX, kLIN, kFRA, kROW, kCOL, kHEI, kWID,
};
enum Axes { kNone = 1, kVertical, kHorizontal, kBoth };  // the choices NON VER HOR BOT

constexpr int kErrMissing = 615;
constexpr int kErrShape = 605;

language::MATRIX* RequiredArray(int option) {
  auto* a = static_cast<language::MATRIX*>(interp::OptionObject(option));
  if (a == nullptr) runtime::ReportError(kErrMissing, 0L, 0L);
  return a;
}

bool Has(std::int64_t axes, Axes which) { return axes == which || axes == kBoth; }

// The tick option, the picture mask and the logarithm base of one scale; ticks keeps the
// tick values the scale points to.
void ReadScale(graphics::AxisSetup& axis, std::vector<double>& ticks, int ticks_option, int default_most,
               int picture_option, int log_option) {
  const TickOption t = TickOptionOf(ticks_option, default_most);
  ticks = t.values;
  axis.most = t.most;
  axis.ticks = ticks.empty() ? nullptr : ticks.data();
  axis.tick_count = static_cast<int>(ticks.size());
  if (interp::OptionText(picture_option) != nullptr) axis.mask = interp::OptionText(picture_option);
  double base = 0;
  axis.log_base = RealOptionValue(log_option, &base) && base > 1 ? base : 0;
}

}  // namespace

void InstrGCO() {
  constexpr std::int64_t kMostLevels = 1000;  // contour levels a graph can tell apart
  const std::int64_t level_count = interp::OptionCount(kNUM, 0, kMostLevels);  // before any work
  RequiredArray(kX);
  RequiredArray(kY);
  bool given = false;
  const std::vector<double> x = RealArrayOption(kX, &given), y = RealArrayOption(kY, &given);
  language::MATRIX* fa = RequiredArray(kF);
  const auto* f = static_cast<const double*>(language::MATRIX::DataAtLeast(fa, 0));
  const auto nx = static_cast<std::int64_t>(x.size()), ny = static_cast<std::int64_t>(y.size());
  if (fa->Rows() != nx || fa->Cols() != ny)
    runtime::ReportError(kErrShape, static_cast<long>(nx), static_cast<long>(ny), static_cast<long>(fa->Rows()),
                         static_cast<long>(fa->Cols()));
  const std::vector<std::array<double, 2>> hshade = PairRowsOption(kHSH, "HSHADE", false, &given);
  const std::vector<std::array<double, 2>> vshade = PairRowsOption(kVSH, "VSHADE", false, &given);
  const std::vector<std::array<double, 2>> lines = PairRowsOption(kLIN, "LINES", true, &given);
  const std::vector<double> hgrid = RealArrayOption(kHGR, &given), vgrid = RealArrayOption(kVGR, &given);
  const std::vector<std::string> xlabels = TextArrayOption(kXLA, &given);

  const graphics::ContourGrid grid{x.data(), y.data(), nx, ny, f, 1, fa->Rows()};
  std::vector<double> levels;
  if (transform::OptionSet(kCON)) {
    levels = RealArrayOption(kCON, &given);
    std::sort(levels.begin(), levels.end());
  } else {
    levels = graphics::EvenContourLevels(grid, level_count);
  }

  const std::int64_t axes = interp::OptionInteger(kAXI), ext = interp::OptionInteger(kEXT);
  graphics::AxisSetup vertical, horizontal;
  std::vector<double> vticks, hticks;
  ReadScale(vertical, vticks, kVTI, 9, kVPI, kVLO);
  vertical.tick_style = Has(ext, kHorizontal) ? 3 : 1;
  vertical.position = static_cast<std::int32_t>(interp::OptionInteger(kVSC));
  vertical.zero_line = Has(axes, kHorizontal);
  ReadScale(horizontal, hticks, kHTI, 7, kHPI, kHLO);
  horizontal.tick_style = Has(ext, kVertical) ? 3 : 1;
  horizontal.position = static_cast<std::int32_t>(interp::OptionInteger(kHSC));
  horizontal.scale_type = 1;
  horizontal.zero_line = Has(axes, kVertical);
  double xmin = nx > 0 ? x.front() : 0, xmax = nx > 0 ? x.back() : 0;
  double ymin = ny > 0 ? y.front() : 0, ymax = ny > 0 ? y.back() : 0;

  const char* header = interp::OptionText(kHEA);
  const GraphTarget target = BeginGraphRecording(GraphTitle(interp::OptionText(kWIN), header, interp::OptionText(kFOO)),
                                                 GraphSizeOptions(kWID, kHEI));
  graphics::GraphRecorder& r = *target.recorder;
  const PanePosition pane = PanePositionOf(1, kCOL, kROW);
  graphics::PlacePane(r, static_cast<int>(pane.row), static_cast<int>(pane.column));
  r.ViewportShrink(kPlotMargins);
  RecordHeaders(r, header, interp::OptionText(kSUB), interp::OptionText(kFOO));
  if (interp::OptionText(kHLA) != nullptr) r.HLabel(interp::OptionText(kHLA));
  if (interp::OptionText(kVLA) != nullptr) r.VLabels(interp::OptionText(kVLA), nullptr, graphics::SCALEPOSITION(1));
  graphics::RecordAxisInit(r, vertical, &ymin, &ymax, false);
  if (xlabels.empty()) graphics::RecordAxisInit(r, horizontal, &xmin, &xmax, false);
  horizontal.mapping.Init(0, 1, xmin, xmax, 0);
  vertical.mapping.Init(0, 1, ymin, ymax, 0);
  if (!xlabels.empty()) {
    r.HAxisStrings(graphics::SCALEPOSITION(horizontal.position), graphics::SCALETYPE(1),
                   graphics::TICKSTYLE(horizontal.tick_style), 0, static_cast<int>(xlabels.size()), xlabels);
  } else {
    graphics::RecordAxisDraw(r, horizontal);
  }
  graphics::RecordAxisDraw(r, vertical);
  r.AxesDone();
  r.GraphFrame(interp::OptionSwitch(kBOX) ? static_cast<int>(interp::OptionInteger(kFRA)) : 2);
  graphics::RecordValueBands(r, graphics::ValueAxis::kHorizontal, hshade, horizontal.mapping);
  graphics::RecordValueBands(r, graphics::ValueAxis::kVertical, vshade, vertical.mapping);
  graphics::RecordValueLines(r, graphics::ValueAxis::kHorizontal, hgrid, horizontal.mapping);
  graphics::RecordValueLines(r, graphics::ValueAxis::kVertical, vgrid, vertical.mapping);
  graphics::RecordLines(r, lines, horizontal.mapping, vertical.mapping);
  graphics::RecordContours(r, grid, levels, horizontal.mapping, vertical.mapping);

  LastGraphState() = {LastGraphKind::kValues, 1, 0, horizontal.mapping, vertical.mapping};
  FinishGraphRecording(target);
}

}  // namespace quob::graphinstr

// GCONTOUR checks its grid and option arrays before anything is recorded, then records the
// frame of a scatter-like graph and the contour segments of every level.
#include "instructions/graphs/gcontour_instruction.h"

#include <algorithm>
#include <vector>

#include "graphics/builders/axis_scale.h"
#include "graphics/builders/contour_lines.h"
#include "graphics/builders/value_lines.h"
#include "graphics/graph_recorder.h"
#include "instructions/graphs/axis_options.h"
#include "instructions/graphs/graph_option_arrays.h"
#include "instructions/graphs/last_graph.h"
#include "instructions/graphs/pane_opening.h"
#include "interpreter/reader/option_values.h"
#include "language/matrix.h"
#include "runtime/errors/error_report.h"

namespace quob::graphinstr {
namespace {

// Turns the options of one GCONTOUR call into a recorded graph. The arrays and levels are read
// first, then both axis descriptions, and then the pane is opened and everything goes to its
// recorder, contours last. The two axis mappings tie the steps together: bands, grid lines,
// straight lines and contours are all placed through them, and they are kept for the last graph.
// The Option values are the numbers passed to the option readers, so moving an entry changes what
// other names read.
enum Option {
  kWIN, kSAM, kHEA, kSUB, kFOO, kHLA, kVLA, kX, kY, kF, kNUM, kCON, kVMA, kVMI, kHMA, kHMI, kAXI, kEXT, kVSC,
  kHSC, kVTI, kHTI, kXLA, kHLO, kVLO, kHPI, kVPI, kHGR, kVGR, kHSH, kVSH, kBOX, kLIN, kFRA, kROW, kCOL, kHEI, kWID,
};
enum Axes { kNone = 1, kVertical, kHorizontal, kBoth };  // the choices NON VER HOR BOT

constexpr int kErrMissing = 615;
constexpr int kErrShape = 605;

language::MATRIX* RequiredArray(int option) {
  auto* a = static_cast<language::MATRIX*>(interp::OptionObject(option));
  if (a == nullptr) runtime::ReportError(kErrMissing);
  return a;
}

// BOT answers for either direction: Has(kBoth, kVertical) and Has(kBoth, kHorizontal) are both
// true.
bool Has(std::int64_t axes, Axes which) { return axes == which || axes == kBoth; }

}  // namespace

void InstrGCO() {
  language::MATRIX* xa = RequiredArray(kX);
  language::MATRIX* ya = RequiredArray(kY);
  const std::vector<double> x = RealArrayValues(xa), y = RealArrayValues(ya);
  language::MATRIX* fa = RequiredArray(kF);
  const auto* f = static_cast<const double*>(language::MATRIX::DataAtLeast(fa, 0));
  const auto nx = static_cast<std::int64_t>(x.size()), ny = static_cast<std::int64_t>(y.size());
  // Rows belong to x and columns to y: 3 x values and 4 y values need a 3 by 4 matrix. The message
  // gets the expected shape first, then the actual one.
  if (fa->Rows() != nx || fa->Cols() != ny)
    runtime::ReportError(kErrShape, static_cast<long>(nx), static_cast<long>(ny), static_cast<long>(fa->Rows()),
                         static_cast<long>(fa->Cols()));
  const ValueBands hshade = ReadValueBands(kHSH, "HSHADE"), vshade = ReadValueBands(kVSH, "VSHADE");
  const ValueBands lines = ReadValueBands(kLIN, "LINES", true);
  const std::vector<double> hgrid = OptionalRealArray(kHGR), vgrid = OptionalRealArray(kVGR);
  std::vector<std::string> xlabels;
  if (interp::OptionGiven(kXLA)) xlabels = StringArrayValues(static_cast<language::MATRIX*>(interp::OptionObject(kXLA)));

  const graphics::ContourGrid grid{x.data(), y.data(), nx, ny, f, 1, fa->Rows()};
  std::vector<double> levels;
  if (interp::OptionGiven(kCON)) {
    levels = RealArrayValues(static_cast<language::MATRIX*>(interp::OptionObject(kCON)));
    // Levels given by the user may come in any order; they are handed on ascending.
    std::sort(levels.begin(), levels.end());
  } else {
    levels = graphics::EvenContourLevels(grid, interp::OptionInteger(kNUM));
  }

  const std::int64_t axes = interp::OptionInteger(kAXI), ext = interp::OptionInteger(kEXT);
  graphics::AxisSpec vertical = ReadAxisSpec(kVTI, 9, kVPI, kVLO);
  // The choices are crossed: HOR acts on the vertical axis, here and for the zero line, and VER on
  // the horizontal one.
  vertical.tick_style = static_cast<graphics::TICKSTYLE>(Has(ext, kHorizontal) ? 3 : 1);
  vertical.position = static_cast<graphics::SCALEPOSITION>(interp::OptionInteger(kVSC));
  vertical.zero_line = Has(axes, kHorizontal);
  graphics::AxisSpec horizontal = ReadAxisSpec(kHTI, 7, kHPI, kHLO);
  horizontal.tick_style = static_cast<graphics::TICKSTYLE>(Has(ext, kVertical) ? 3 : 1);
  horizontal.position = static_cast<graphics::SCALEPOSITION>(interp::OptionInteger(kHSC));
  horizontal.scale_type = static_cast<graphics::SCALETYPE>(1);
  horizontal.zero_line = Has(axes, kVertical);
  // The range is taken from the first and last values, without a search for the extremes; an empty
  // array gives 0 to 0.
  double xmin = nx > 0 ? x.front() : 0, xmax = nx > 0 ? x.back() : 0;
  double ymin = ny > 0 ? y.front() : 0, ymax = ny > 0 ? y.back() : 0;

  const PaneRequest pane = ReadPaneRequest(kWIN, kHEA, kFOO, kHEI, kWID, kCOL, kROW, 1);
  graphics::GraphRecorder& r = OpenGraphOrPane(pane);
  RecordHeaders(r, interp::OptionText(kHEA), interp::OptionText(kSUB), interp::OptionText(kFOO));
  if (interp::OptionText(kHLA) != nullptr) r.HLabel(interp::OptionText(kHLA));
  if (interp::OptionText(kVLA) != nullptr) r.VLabels(interp::OptionText(kVLA), nullptr, static_cast<graphics::SCALEPOSITION>(1));
  // The range goes in by address and may be changed there, so the mappings are set up only
  // afterwards.
  graphics::RecordAxisInit(r, vertical, &ymin, &ymax, false);
  // With text labels this step is skipped, and the horizontal mapping keeps the first and last x
  // as its range.
  if (xlabels.empty()) graphics::RecordAxisInit(r, horizontal, &xmin, &xmax, false);
  horizontal.mapping.Init(0, 1, xmin, xmax, 0);
  vertical.mapping.Init(0, 1, ymin, ymax, 0);
  if (!xlabels.empty()) {
    r.HAxisStrings(horizontal.position, horizontal.scale_type, horizontal.tick_style, 0,
                   static_cast<int>(xlabels.size()), xlabels);
  } else {
    graphics::RecordAxisDraw(r, horizontal);
  }
  graphics::RecordAxisDraw(r, vertical);
  r.AxesDone();
  // The FRA choice counts only while BOX is on; otherwise the frame is 2.
  r.GraphFrame(interp::OptionSwitch(kBOX) ? static_cast<int>(interp::OptionInteger(kFRA)) : 2);
  // From here on both mappings must be ready, as each call below places its values through them.
  RecordBands(r, hshade, graphics::kAlongHorizontal, horizontal.mapping);
  RecordBands(r, vshade, graphics::kAlongVertical, vertical.mapping);
  graphics::RecordValueLines(r, graphics::kAlongHorizontal, hgrid.data(), static_cast<int>(hgrid.size()), horizontal.mapping);
  graphics::RecordValueLines(r, graphics::kAlongVertical, vgrid.data(), static_cast<int>(vgrid.size()), vertical.mapping);
  RecordStraightLines(r, lines, horizontal.mapping, vertical.mapping);
  graphics::RecordContours(r, grid, levels, horizontal.mapping, vertical.mapping);

  // Stored after the last use of the mappings, so it holds the very ones the graph was recorded
  // with.
  LastGraph& last = LastGraphState();
  last.kind = LastGraphKind::kValues;
  last.horizontal = horizontal.mapping, last.vertical = vertical.mapping;
  FinishGraph();
}

}  // namespace quob::graphinstr

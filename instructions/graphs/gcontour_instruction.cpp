// GCONTOUR checks its grid and option arrays before anything is recorded, then records the
// frame of a scatter-like graph and the contour segments of every level.
#include "instructions/graphs/gcontour_instruction.h"

#include <algorithm>
#include <array>
#include <numeric>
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

// InstrGCO reads the grid vectors, the matrix of values and the option arrays, and reports wrong
// shapes before it opens a recording. The grid is then put in ascending order, which lets the ends
// of x and y serve as axis limits. Levels come from the option or are spaced evenly over the grid.
// Each scale is initialised first and mapped afterwards, and bands, lines and contours all use
// these two mappings. Local vectors own the data that the grid and the axes point to, so they must
// last until recording is done.
enum Option {
  kWIN, kSAM, kHEA, kSUB, kFOO, kHLA, kVLA, kX, kY, kF, kNUM, kCON, kVMA, kVMI, kHMA, kHMI, kAXI, kEXT, kVSC,
  kHSC, kVTI, kHTI, kXLA, kHLO, kVLO, kHPI, kVPI, kHGR, kVGR, kHSH, kVSH, kBOX, kLIN, kFRA, kROW, kCOL, kHEI, kWID,
};
enum Axes { kNone = 1, kVertical, kHorizontal, kBoth };  // the choices NON VER HOR BOT

constexpr int kErrMissing = 615;
constexpr int kErrShape = 605;

// Turns a missing array into error 615, so callers can use the result without a test.
language::MATRIX* RequiredArray(int option) {
  auto* a = static_cast<language::MATRIX*>(interp::OptionObject(option));
  if (a == nullptr) runtime::ReportError(kErrMissing, 0L, 0L);
  return a;
}

// BOT satisfies either direction and NON satisfies neither: Has(kBoth, kVertical) is true,
// Has(kNone, kVertical) is false.
bool Has(std::int64_t axes, Axes which) { return axes == which || axes == kBoth; }

// The tick option, the picture mask and the logarithm base of one scale; ticks keeps the
// tick values the scale points to.
void ReadScale(graphics::AxisSetup& axis, std::vector<double>& ticks, int ticks_option, int default_most,
               int picture_option, int log_option) {
  const TickOption t = TickOptionOf(ticks_option, default_most);
  // The values are copied to the caller's vector because t ends with this function, while
  // axis.ticks is still needed for drawing.
  ticks = t.values;
  axis.most = t.most;
  axis.ticks = ticks.empty() ? nullptr : ticks.data();
  axis.tick_count = static_cast<int>(ticks.size());
  if (interp::OptionText(picture_option) != nullptr) axis.mask = interp::OptionText(picture_option);
  double base = 0;
  // A base that is absent or not above 1 becomes 0, which means no logarithm.
  axis.log_base = RealOptionValue(log_option, &base) && base > 1 ? base : 0;
}

// The order that sorts the grid values ascending (stable, so equal values keep theirs).
std::vector<std::int64_t> AscendingOrder(const std::vector<double>& grid) {
  // Entry k of the result is the old position of the k-th smallest value: {3, 1, 2} gives {1, 2,
  // 0}.
  std::vector<std::int64_t> order(grid.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::int64_t a, std::int64_t b) { return grid[a] < grid[b]; });
  return order;
}

// A grid given in descending (or any) order is sorted ascending together with the rows and
// columns of its values, so the contours are those of the same function. Answers the values
// (column by column, nx rows) when anything moved; otherwise leaves them and answers empty.
std::vector<double> SortGrid(std::vector<double>& x, std::vector<double>& y, const double* f) {
  const std::vector<std::int64_t> rows = AscendingOrder(x), cols = AscendingOrder(y);
  const auto identity = [](const std::vector<std::int64_t>& order) {
    for (std::size_t k = 0; k < order.size(); ++k)
      if (order[k] != static_cast<std::int64_t>(k)) return false;
    return true;
  };
  // An empty result tells the caller to go on using f in place, which saves the copy when the grid
  // is already ascending.
  if (identity(rows) && identity(cols)) return {};
  const auto nx = static_cast<std::int64_t>(x.size()), ny = static_cast<std::int64_t>(y.size());
  // Needs f to hold nx * ny values; InstrGCO checks the shape before the call. With x = {5, 1} and
  // y in order, each column has its two values exchanged, so the first column becomes f[1], f[0].
  std::vector<double> sorted(static_cast<std::size_t>(nx * ny)), sx(x.size()), sy(y.size());
  for (std::int64_t j = 0; j < ny; ++j)
    for (std::int64_t i = 0; i < nx; ++i) sorted[j * nx + i] = f[cols[j] * nx + rows[i]];
  for (std::int64_t i = 0; i < nx; ++i) sx[i] = x[rows[i]];
  for (std::int64_t j = 0; j < ny; ++j) sy[j] = y[cols[j]];
  // The grid vectors change together with the returned values, so the caller must not combine the
  // new x and y with the old f.
  x.swap(sx);
  y.swap(sy);
  return sorted;
}

}  // namespace

void InstrGCO() {
  constexpr std::int64_t kMostLevels = 1000;  // contour levels a graph can tell apart
  const std::int64_t level_count = interp::OptionCount(kNUM, 0, kMostLevels);  // before any work
  // Tests for presence come first, so a missing grid vector is reported as such and not met while
  // its values are being read.
  RequiredArray(kX);
  RequiredArray(kY);
  bool given = false;
  std::vector<double> x = RealArrayOption(kX, &given), y = RealArrayOption(kY, &given);
  language::MATRIX* fa = RequiredArray(kF);
  const auto* f = static_cast<const double*>(language::MATRIX::DataAtLeast(fa, 0));
  const auto nx = static_cast<std::int64_t>(x.size()), ny = static_cast<std::int64_t>(y.size());
  // Rows go with x and columns with y: 20 x values and 30 y values need a 20 x 30 matrix. SortGrid
  // and the contours index f by these sizes without checking again.
  if (fa->Rows() != nx || fa->Cols() != ny)
    runtime::ReportError(kErrShape, static_cast<long>(nx), static_cast<long>(ny), static_cast<long>(fa->Rows()),
                         static_cast<long>(fa->Cols()));
  const std::vector<std::array<double, 2>> hshade = PairRowsOption(kHSH, "HSHADE", false, &given);
  const std::vector<std::array<double, 2>> vshade = PairRowsOption(kVSH, "VSHADE", false, &given);
  const std::vector<std::array<double, 2>> lines = PairRowsOption(kLIN, "LINES", true, &given);
  const std::vector<double> hgrid = RealArrayOption(kHGR, &given), vgrid = RealArrayOption(kVGR, &given);
  const std::vector<std::string> xlabels = TextArrayOption(kXLA, &given);

  const std::vector<double> sorted = SortGrid(x, y, f);
  // From here on f may point into sorted, which has to live until the contours are recorded.
  if (!sorted.empty()) f = sorted.data();
  // Built after the sort, as it takes the addresses of x, y and f. The steps 1 and nx describe
  // storage by column: value (i, j) is at i + j * nx.
  const graphics::ContourGrid grid{x.data(), y.data(), nx, ny, f, 1, nx};
  std::vector<double> levels;
  // Given levels replace the even ones altogether, and level_count is then unused. They may come
  // in any order and are sorted here.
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
  // The choice names the direction of the lines, not the scale. Lines from the ticks of the
  // vertical scale run horizontally, so this scale looks for HOR, and the horizontal one below
  // looks for VER.
  vertical.tick_style = Has(ext, kHorizontal) ? 3 : 1;
  vertical.position = static_cast<std::int32_t>(interp::OptionInteger(kVSC));
  // Crossed in the same way: the line at y = 0 is a horizontal one.
  vertical.zero_line = Has(axes, kHorizontal);
  ReadScale(horizontal, hticks, kHTI, 7, kHPI, kHLO);
  horizontal.tick_style = Has(ext, kVertical) ? 3 : 1;
  horizontal.position = static_cast<std::int32_t>(interp::OptionInteger(kHSC));
  horizontal.scale_type = 1;
  horizontal.zero_line = Has(axes, kVertical);
  // The grid is ascending by now, so its ends are the smallest and largest values; an empty grid
  // gives 0 for both.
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
  // With label texts the horizontal scale has no numeric axis to initialise, and xmin and xmax
  // stay at the ends of the grid.
  if (xlabels.empty()) graphics::RecordAxisInit(r, horizontal, &xmin, &xmax, false);
  // Both mappings wait for the initialisation above, which receives the limits by address and can
  // change them.
  horizontal.mapping.Init(0, 1, xmin, xmax, 0);
  vertical.mapping.Init(0, 1, ymin, ymax, 0);
  // Texts replace the numeric horizontal axis, but data are still placed by the mapping of the x
  // values.
  if (!xlabels.empty()) {
    r.HAxisStrings(graphics::SCALEPOSITION(horizontal.position), graphics::SCALETYPE(1),
                   graphics::TICKSTYLE(horizontal.tick_style), 0, static_cast<int>(xlabels.size()), xlabels);
  } else {
    graphics::RecordAxisDraw(r, horizontal);
  }
  graphics::RecordAxisDraw(r, vertical);
  r.AxesDone();
  // The frame option counts when the box switch is on; otherwise the frame code is fixed at 2.
  r.GraphFrame(interp::OptionSwitch(kBOX) ? static_cast<int>(interp::OptionInteger(kFRA)) : 2);
  // Filled bands are recorded first and the contours last, so bands do not come after the lines
  // that cross them.
  graphics::RecordValueBands(r, graphics::ValueAxis::kHorizontal, hshade, horizontal.mapping);
  graphics::RecordValueBands(r, graphics::ValueAxis::kVertical, vshade, vertical.mapping);
  graphics::RecordValueLines(r, graphics::ValueAxis::kHorizontal, hgrid, horizontal.mapping);
  graphics::RecordValueLines(r, graphics::ValueAxis::kVertical, vgrid, vertical.mapping);
  graphics::RecordLines(r, lines, horizontal.mapping, vertical.mapping);
  graphics::RecordContours(r, grid, levels, horizontal.mapping, vertical.mapping);

  // This graph has no entries, so the range is stored as empty, 1 to 0. Both scales are numeric
  // here and both mappings are kept.
  LastGraphState() = {LastGraphKind::kValues, 1, 0, horizontal.mapping, vertical.mapping};
  FinishGraphRecording(target);
}

}  // namespace quob::graphinstr

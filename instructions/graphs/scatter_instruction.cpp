// SCATTER: the pairs and options, the scales of both axes, and the recording: headers, key,
// labels, axes, frame, bands and lines, the families and the function curve.
#include "instructions/graphs/scatter_instruction.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "estimation/user_function_option.h"
#include "graphics/builders/axis_scale.h"
#include "graphics/builders/family_range.h"
#include "graphics/builders/pane_placement.h"
#include "graphics/builders/scatter_recording.h"
#include "graphics/builders/value_lines.h"
#include "instructions/graphs/graph_arrays.h"
#include "instructions/graphs/graph_page.h"
#include "instructions/graphs/pane_opening.h"
#include "instructions/graphs/last_graph.h"
#include "instructions/graphs/graph_series.h"
#include "instructions/graphs/scatter_pairs.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "language/predefined_types.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"

namespace quob::graphinstr {
namespace {

using transform::OptionInteger;
using transform::OptionSet;
using transform::OptionSwitch;
using transform::OptionText;

// Options of SCATTER, in the order of its option list.
enum ScatterOption {
  // The enumerators count from 0 and go straight to the option readers as positions, so a name
  // inserted in the middle shifts every later option.
  kWIN, kSAM, kHEA, kSUB, kFOO, kHLA, kVLA, kPAT, kSTY, kKEY, kKLA, kKHE, kKWI, kKBO, kVMA, kVMI, kHMA, kHMI,
  kAXI, kEXT, kVSC, kHSC, kVTI, kHTI, kXLA, kOVE, kOMA, kOMI, kOVC, kOVL, kOVS, kHLO, kVLO, kHPI, kVPI, kKSA,
  kOVK, kHGR, kVGR, kHSH, kVSH, kBOX, kLIN, kFRA, kSMP, kROW, kCOL, kHEI, kWID, kFUN, kSOR, kX, kY, kSYM
};

// Choices of AXI and EXT.
constexpr std::int64_t kVertical = 2, kHorizontal = 3, kBoth = 4;
constexpr std::int32_t kSimpleBar = 4, kLines = 3;
constexpr std::int32_t kKeyNone = 1, kKeyLowerRight = 5, kKeyAbove = 6, kKeyRight = 9;
constexpr std::int32_t kNoFrame = 2;
// 1001 points make 1000 steps. The factor 0.001 in the curve loop relies on this count, so the two
// must change together.
constexpr int kCurvePoints = 1001;
constexpr int kNotAFunction = 4603;

// The overlay count for a number of pairs, as the options ask.
std::int64_t OverlayCount(std::int64_t pairs) {
  if (!OptionSet(kOVE) || OptionInteger(kOVE) <= 0) return 0;
  // The upper bound keeps at least one main pair: with 4 pairs an overlay count of 9 becomes 3,
  // and with a single pair it becomes 0, which turns the overlay off.
  return std::clamp<std::int64_t>(OptionInteger(kOVC), 0, pairs - 1);
}

// Handed to ReadScatterPairs as a callback, because the pair count is known only there. With 5
// pairs, 2 of them overlaid, the key has 3 entries, or 5 when OVK is on.
std::int64_t KeyCount(std::int64_t pairs) { return OptionSwitch(kOVK) ? pairs : pairs - OverlayCount(pairs); }

void ReplaceEnd(int option, double* end) {
  // The end keeps its computed value when the option yields no real number.
  if (double v; RealOptionValue(option, &v)) *end = v;
}

// The user FUNCTION of the FUN option; null when not given, error 4603 when the option holds
// anything else.
interp::UserFunctionCode* FunctionOption(int k) {
  if (!OptionSet(k)) return nullptr;
  const std::int64_t type = interp::OptionValueType(k);
  const language::TypeTable& types = language::GetTypeTable();
  // The category is tested before the cast below, since the option may hold an object of another
  // type.
  if (type != 0 && types.IsValid(type) && types.Category(type) == language::kCatFunction) {
    auto* f = static_cast<interp::UserFunction*>(transform::OptionObject(k));
    if (f != nullptr && f->code != nullptr) return f->code;
  }
  runtime::ReportError(kNotAFunction, "FUN");
  return nullptr;
}

double LogBase(int option) {
  double v;
  // 0 stands for a linear axis and covers both a missing option and a base below 1. A base of
  // exactly 1 is passed on, but the users of the value test for more than 1, so it is linear too.
  return RealOptionValue(option, &v) && v >= 1 ? v : 0;
}

// A logarithmic scale needs positive values in every pair's series on its axis.
void RequirePositive(double log_base, const graphics::GraphFamily& family,
                     const std::vector<graphics::GraphSeriesItem>& items, const char* option, const char* side) {
  if (!(log_base > 1)) return;
  const NonPositiveValue bad = FirstNonPositive(family, items.data(), static_cast<std::int64_t>(items.size()));
  // A negative item means that no offending value was found. Items count from 0 and the message
  // counts pairs from 1.
  if (bad.item < 0) return;
  char what[64];
  std::snprintf(what, sizeof what, "the %s series of pair %ld", side, static_cast<long>(bad.item + 1));
  ReportNonPositiveForLog(option, what, bad);
}

}  // namespace

// Arrays, pairs, data ranges, the checks for logarithmic scales and the user function are all
// dealt with before BeginGraphRecording, so their errors are reported before recording starts.
// After that the order matters: each axis is initialised, its mapping is built from the resulting
// ends, and only then are the axes, bands, lines and families recorded through those mappings.
void InstrSCATTER() {
  bool xla_given = false, hgr_given = false, vgr_given = false, hsh_given = false, vsh_given = false, lin_given = false;
  const std::vector<std::string> xla = TextArrayOption(kXLA, &xla_given);
  const std::vector<double> hgr = RealArrayOption(kHGR, &hgr_given);
  const std::vector<double> vgr = RealArrayOption(kVGR, &vgr_given);
  const auto hsh = PairRowsOption(kHSH, "HSHADE", false, &hsh_given);
  const auto vsh = PairRowsOption(kVSH, "VSHADE", false, &vsh_given);
  const auto lines = PairRowsOption(kLIN, "LINES", true, &lin_given);
  const TickOption vti = TickOptionOf(kVTI, 9), hti = TickOptionOf(kHTI, 7);

  ScatterPairs pairs = ReadScatterPairs(kX, kY, kSYM, kKLA, kSMP, &KeyCount);
  const std::int64_t n = static_cast<std::int64_t>(pairs.x.size());
  // Overlay pairs are the last ones: of 5 pairs with 2 overlaid, indices 0 to 2 are main and 3 to
  // 4 are overlay.
  const std::int64_t n_overlay = OverlayCount(n);
  const bool overlay = n_overlay > 0;
  const std::int64_t n_main = n - n_overlay;
  const std::int64_t keys = KeyCount(n);
  // True when the overlay gets its own vertical scale. It then has its own range, axis and
  // mapping; otherwise it is plotted through the main vertical mapping.
  const bool separate = overlay && !OptionSwitch(kOVS);

  const std::int32_t style = static_cast<std::int32_t>(std::max<std::int64_t>(OptionInteger(kSTY), 1));
  const std::int32_t overlay_style = overlay ? static_cast<std::int32_t>(OptionInteger(kOVE)) : 0;
  const std::int32_t mode = OptionSwitch(kPAT) ? 0 : 1;
  // One bar style, main or overlay, widens the horizontal scale for both, because they share that
  // axis.
  const bool widen = style == kSimpleBar || overlay_style == kSimpleBar;

  graphics::GraphFamily main;
  main.colour_mode = mode;
  // This count serves the range computation only. With a shared scale it covers the overlay pairs
  // too, so that their values fit on the common axis.
  main.count = separate ? n_main : n;
  main.start = pairs.range.start, main.end = pairs.range.end;
  main.mask = pairs.range.mask;
  main.styles = pairs.styles.data();
  main.items = pairs.x.data();
  main.vertical_items = pairs.y.data();
  main.scatter_style = style;

  // Ranges: the main pairs (or all of them with a shared scale), then the overlay's own.
  double xmin, xmax, ymin, ymax;
  graphics::ScatterRanges(main, widen, &xmin, &xmax, &ymin, &ymax);
  // Cut back to the main pairs once the range is known; otherwise a shared-scale overlay would be
  // recorded twice, once in each family.
  main.count = n_main;
  // The copy keeps the entry range, mask and colour mode. Only the count, the style and the three
  // array pointers differ, and those pointers look into the vectors of pairs, which must not be
  // resized from here on.
  graphics::GraphFamily over = main;
  over.count = n_overlay;
  over.styles = pairs.styles.data() + n_main;
  over.items = pairs.x.data() + n_main;
  over.vertical_items = pairs.y.data() + n_main;
  over.scatter_style = overlay_style;
  double oymin = 0, oymax = 0;
  if (separate) {
    double oxmin, oxmax;
    // The horizontal ends are united because both families share that axis, while the overlay's
    // vertical ends stay apart.
    if (graphics::ScatterRanges(over, widen, &oxmin, &oxmax, &oymin, &oymax))
      xmin = std::min(xmin, oxmin), xmax = std::max(xmax, oxmax);
    ReplaceEnd(kOMA, &oymax);
    ReplaceEnd(kOMI, &oymin);
  }
  // Applied after the union with the overlay range, so ends given by the user win over those found
  // in the data.
  ReplaceEnd(kVMA, &ymax);
  ReplaceEnd(kVMI, &ymin);
  ReplaceEnd(kHMA, &xmax);
  ReplaceEnd(kHMI, &xmin);

  const std::int64_t axi = OptionInteger(kAXI), ext = OptionInteger(kEXT);
  const std::int32_t vsc = static_cast<std::int32_t>(OptionInteger(kVSC));
  graphics::AxisSetup vaxis;
  vaxis.most = vti.most;
  vaxis.ticks = vti.values.empty() ? nullptr : vti.values.data();
  vaxis.tick_count = static_cast<int>(vti.values.size());
  vaxis.log_base = LogBase(kVLO);
  // The whole vector is passed with its own size, overlay pairs included, although main.count is
  // already cut down. The overlay axis takes over the same log base.
  RequirePositive(vaxis.log_base, main, pairs.y, "VLOG", "vertical");
  if (const char* p = OptionText(kVPI)) vaxis.mask = p;
  // The choice is crossed: the horizontal setting acts on the vertical axis and the vertical one
  // on the horizontal axis. With EXT at 3 this axis gets tick style 3 and the horizontal axis gets
  // 1. The zero lines follow AXI in the same way.
  vaxis.tick_style = ext == kHorizontal || ext == kBoth ? 3 : 1;
  vaxis.position = separate ? graphics::kLeftPartial : vsc;
  vaxis.zero_line = axi == kHorizontal || axi == kBoth;
  graphics::AxisSetup haxis;
  haxis.most = hti.most;
  haxis.ticks = hti.values.empty() ? nullptr : hti.values.data();
  haxis.tick_count = static_cast<int>(hti.values.size());
  haxis.log_base = LogBase(kHLO);
  RequirePositive(haxis.log_base, main, pairs.x, "HLOG", "horizontal");
  if (const char* p = OptionText(kHPI)) haxis.mask = p;
  haxis.tick_style = ext == kVertical || ext == kBoth ? 3 : 1;
  haxis.position = static_cast<std::int32_t>(OptionInteger(kHSC));
  haxis.scale_type = widen ? 2 : 1;
  haxis.zero_line = axi == kVertical || axi == kBoth;
  graphics::AxisSetup oaxis;
  oaxis.most = 9;
  oaxis.log_base = vaxis.log_base;
  oaxis.tick_style = vaxis.tick_style;
  // Only the low 12 bits hold the position, so flags above them do not disturb the test: 4100 is
  // 4096 + 4 and still counts as 4.
  oaxis.position = (vsc & 0xFFF) == 4 ? 4 : graphics::kRightPartial;
  oaxis.zero_line = false;

  std::int32_t main_rep = graphics::KeyRepOfScatterStyle(style);
  std::int32_t over_rep = graphics::KeyRepOfScatterStyle(overlay ? overlay_style : 9);
  if (!OptionSwitch(kKSA)) main_rep = over_rep = 4;
  const std::int32_t key = static_cast<std::int32_t>(std::max<std::int64_t>(OptionInteger(kKEY), 1));
  // Entries from keys onward stay null. The others point into pairs.labels, which has to stay
  // unchanged until the key is recorded.
  std::vector<const char*> labels(static_cast<std::size_t>(n), nullptr);
  for (std::int64_t i = 0; i < keys; ++i) labels[static_cast<std::size_t>(i)] = pairs.labels[static_cast<std::size_t>(i)].c_str();
  double khe = 0, kwi = 0;
  const bool khe_given = RealOptionValue(kKHE, &khe), kwi_given = RealOptionValue(kKWI, &kwi);
  // The second count is the number of overlay entries in the key. With 3 main and 2 overlay pairs
  // it is 3 - 3 = 0 without OVK and 5 - 3 = 2 with it.
  auto legend = [&](graphics::GraphRecorder& r) {
    r.LegendDraw(labels.data(), pairs.styles.data(), graphics::GENERALMODE(mode), graphics::KEYPOSITION(key),
                 static_cast<int>(keys), static_cast<int>(keys - n_main), graphics::KEYREP(main_rep),
                 graphics::KEYREP(over_rep), khe_given ? &khe : nullptr, kwi_given ? &kwi : nullptr,
                 OptionSwitch(kKBO) ? 1 : 0);
  };
  interp::UserFunctionCode* function = FunctionOption(kFUN);

  const GraphTarget target =
      BeginGraphRecording(GraphTitle(OptionText(kWIN), OptionText(kHEA), OptionText(kFOO)), GraphSizeOptions(kWID, kHEI));
  graphics::GraphRecorder& r = *target.recorder;
  const PanePosition pane = PanePositionOf(2, kCOL, kROW);
  graphics::PlacePane(r, static_cast<int>(pane.row), static_cast<int>(pane.column));
  r.ViewportShrink(kPlotMargins);
  RecordHeaders(r, OptionText(kHEA), OptionText(kSUB), OptionText(kFOO));
  // Key positions 1 and 6 to 9 are recorded here, ahead of labels and axes; positions 2 to 5 wait
  // until the families are done. The two conditions exclude each other, so the key is never
  // recorded twice.
  if (key == kKeyNone || (key >= kKeyAbove && key <= kKeyRight)) legend(r);
  if (const char* t = OptionText(kHLA)) r.HLabel(t);
  const char* vla = OptionText(kVLA);
  const char* ovl = OptionText(kOVL);
  // Position 3 is used only when there is an overlay label and a separate overlay scale; otherwise
  // the labels follow VSC.
  if (vla != nullptr || ovl != nullptr)
    r.VLabels(vla, ovl, graphics::SCALEPOSITION(separate && ovl != nullptr ? 3 : vsc));
  // The ends are passed by address and may come back changed, so the mapping has to be built after
  // this call, from the same variables.
  graphics::RecordAxisInit(r, vaxis, &ymin, &ymax, false);
  vaxis.mapping.Init(0, 1, ymin, ymax, vaxis.log_base > 1 ? 1 : 0);
  if (separate) {
    graphics::RecordAxisInit(r, oaxis, &oymin, &oymax, false);
    oaxis.mapping.Init(0, 1, oymin, oymax, oaxis.log_base > 1 ? 1 : 0);
  }
  // With XLA the texts replace the numeric scale, and xmin and xmax stay as the data and the HMAX
  // and HMIN options left them.
  if (!xla_given) graphics::RecordAxisInit(r, haxis, &xmin, &xmax, false);
  // With bars the data range maps to 0.05 to 0.95 of the width, leaving room for the outermost
  // bars. On a range of 0 to 10 the value 0 lands at 0.05 and 5 at 0.5.
  haxis.mapping.Init(widen ? 0.05 : 0, widen ? 0.95 : 1, xmin, xmax, haxis.log_base > 1 ? 1 : 0);
  // The families receive their mappings only now that all ends are final; recording them earlier
  // would use unset mappings.
  main.vertical = vaxis.mapping;
  main.horizontal = haxis.mapping;
  over.vertical = separate ? oaxis.mapping : vaxis.mapping;
  over.horizontal = haxis.mapping;
  if (xla_given) {
    graphics::LabelTexts texts;
    for (const std::string& t : xla) texts.push_back(t.substr(0, 255));
    const int count = static_cast<int>(texts.size());
    r.HAxisStrings(graphics::SCALEPOSITION(haxis.position), graphics::SCALETYPE(haxis.scale_type),
                   graphics::TICKSTYLE(haxis.tick_style), 0, count, std::move(texts));
  } else {
    graphics::RecordAxisDraw(r, haxis);
  }
  graphics::RecordAxisDraw(r, vaxis);
  if (separate) graphics::RecordAxisDraw(r, oaxis);
  r.AxesDone();
  r.GraphFrame(OptionSwitch(kBOX) ? static_cast<int>(OptionInteger(kFRA)) : kNoFrame);
  // Bands and lines need the finished mappings, and they are recorded ahead of the families.
  if (hsh_given) graphics::RecordValueBands(r, graphics::ValueAxis::kHorizontal, hsh, haxis.mapping);
  if (vsh_given) graphics::RecordValueBands(r, graphics::ValueAxis::kVertical, vsh, vaxis.mapping);
  if (hgr_given) graphics::RecordValueLines(r, graphics::ValueAxis::kHorizontal, hgr, haxis.mapping);
  if (vgr_given) graphics::RecordValueLines(r, graphics::ValueAxis::kVertical, vgr, vaxis.mapping);
  if (lin_given) graphics::RecordLines(r, lines, haxis.mapping, vaxis.mapping);
  if (main.count > 0) graphics::RecordScatterFamily(r, main);
  if (overlay) graphics::RecordScatterFamily(r, over);
  if (function != nullptr) {
    // The curve over the final horizontal scale, through the user function.
    std::vector<double> fx(kCurvePoints), fy(kCurvePoints);
    interp::EvalSlot argument{};
    argument.type = language::kTypeReal;
    for (int j = 0; j < kCurvePoints; ++j) {
      // Evenly spaced between the final ends: on a scale of 0 to 10, j = 250 gives 2.5 and j =
      // 1000 gives 10.
      fx[static_cast<std::size_t>(j)] = xmin + j * (xmax - xmin) * 0.001;
      argument.real = fx[static_cast<std::size_t>(j)];
      fy[static_cast<std::size_t>(j)] = estimation::CallRealFunction(function, 1, &argument);
    }
    const graphics::GraphSeriesItem cx{fx.data(), 1, kCurvePoints}, cy{fy.data(), 1, kCurvePoints};
    // One past the pair count, so the curve does not share a style with pairs numbered by default:
    // after 3 pairs it gets style 4.
    const std::int32_t curve_style = static_cast<std::int32_t>(n + 1);
    graphics::GraphFamily curve;
    curve.colour_mode = mode;
    curve.count = 1;
    // These are point numbers of the curve, not sample entries, so the graph range of the pairs
    // plays no part.
    curve.start = 1, curve.end = kCurvePoints;
    curve.styles = &curve_style;
    curve.items = &cx;
    curve.vertical_items = &cy;
    curve.scatter_style = kLines;
    curve.vertical = main.vertical;
    curve.horizontal = main.horizontal;
    graphics::RecordScatterFamily(r, curve);
  }
  if (key > kKeyNone && key <= kKeyLowerRight) legend(r);
  // The vertical mapping kept is that of the main scale, even when the overlay has its own. The
  // entry range 1 to 0 is empty, as a graph over values has none.
  LastGraphState() = {LastGraphKind::kValues, 1, 0, haxis.mapping, vaxis.mapping};  // for GRTEXT
  FinishGraphRecording(target);
}

}  // namespace quob::graphinstr

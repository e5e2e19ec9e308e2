// The table font hook, the text factor and the text measuring hook.
#include "framework/display/surface/display_font.h"

#include <cmath>

#include "runtime/settings/settings_table.h"

namespace quob::framework::display {

namespace {
// Chooses the table font and scales its size, with three replaceable hooks for the font, the
// screen's dots per inch and text measuring; an empty hook means the built-in behaviour.
constexpr double kBaseDpi = 96;
constexpr double kPointsPerInch = 72;

// A function-local static is built on first use, so a hook can be installed even during static
// initialisation elsewhere.
std::function<painter::FontChoice()>& FontHook() {
  static std::function<painter::FontChoice()> hook;
  return hook;
}
std::function<double()>& DpiHook() {
  static std::function<double()> hook;
  return hook;
}
TextWidthHook& WidthHook() {
  static TextWidthHook hook;
  return hook;
}
}  // namespace

void SetTableFontHook(std::function<painter::FontChoice()> hook) { FontHook() = std::move(hook); }

painter::FontChoice CreateTableFont() {
  // The hook's font is returned as it is, without the text factor.
  if (FontHook()) return FontHook()();
  painter::FontChoice font;
  font.face = kDefaultTableFace;
  // At 120 dots per inch with accessible on, 10 points become 12.5, then 16.67, rounded to 17
  // pixels.
  font.pixels = static_cast<int>(std::lround(ScaleByTextFactor(kDefaultTablePoints) * kBaseDpi / kPointsPerInch));
  return font;
}

void SetScreenDpiHook(std::function<double()> hook) { DpiHook() = std::move(hook); }

double ScaleByTextFactor(double size) {
  if (runtime::Settings().accessible == 0) return size;
  const double dpi = DpiHook() ? DpiHook()() : kBaseDpi;
  return dpi > 0 ? size * dpi / kBaseDpi : size;
}

void SetTextWidthHook(TextWidthHook hook) { WidthHook() = std::move(hook); }
const TextWidthHook& TextWidthMeasurer() { return WidthHook(); }

}  // namespace quob::framework::display

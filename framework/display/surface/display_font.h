// The display font of document windows and how its texts are measured: the font comes
// from a hook that the application shell fills (until then "Calibri" 10 point, which the
// font aliases show by the metric-compatible Carlito), sizes scale by the text factor, and
// widths come from a measuring hook when one is installed, else from the surface.
#pragma once
#include <functional>
#include <string_view>

#include "framework/painter/paint_surface.h"

namespace quob::framework::display {

inline constexpr const char* kDefaultTableFace = "Calibri";
inline constexpr double kDefaultTablePoints = 10;

//! Installs the maker of the table font (empty: the default font).
void SetTableFontHook(std::function<painter::FontChoice()> hook);
//! The table font: the hook's, else "Calibri" at 10 points scaled by the text factor.
painter::FontChoice CreateTableFont();

//! Installs the screen's logical dots per inch (empty: 96).
void SetScreenDpiHook(std::function<double()> hook);
//! A point size times the screen's logical dots per inch over 96 when ACCESSIBLE is on,
//! else the size unchanged.
double ScaleByTextFactor(double size);

//! A text's width in pixels in a font.
using TextWidthHook = std::function<double(const painter::FontChoice& font, std::string_view text)>;
//! Installs the text measurer of the displays (empty: the paint surface measures).
void SetTextWidthHook(TextWidthHook hook);
const TextWidthHook& TextWidthMeasurer();

}  // namespace quob::framework::display

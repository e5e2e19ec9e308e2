// The process-wide line, fill and symbol style tables, their wrap rules, and the symbol
// shapes the players draw.
#pragma once
#include <cstdint>

namespace quob::graphics {

struct LineStyleEntry {
  std::int64_t colour_pattern;  //!< dash pattern 0-7 of the colour form
  double colour_thickness;      //!< 0 when not positive
  std::uint32_t colour;         //!< COLORREF (red in the low byte)
  std::int64_t bw_pattern;
  double bw_thickness;
  double grey;                  //!< 0 black to 1 white
};

struct FillStyleEntry {
  std::int64_t colour_pattern;  //!< 0 solid, 1-6 hatches
  std::uint32_t colour;
  std::int64_t bw_pattern;
  double grey;
};

struct SymbolStyleEntry {
  std::int64_t colour_shape;  //!< symbol shape 0-12
  std::uint32_t colour;
  std::int32_t colour_filled;
  std::int64_t bw_shape;
  double grey;
  std::int32_t bw_filled;
};

inline constexpr int kLineStyleFirst = -1, kLineStyleLast = 30;
inline constexpr int kFillStyleFirst = 0, kFillStyleLast = 30;
inline constexpr int kSymbolStyleFirst = 1, kSymbolStyleLast = 29;

//! A style number as drawn: numbers outside the table's range wrap to ((s - 1) mod n) + 1.
int WrapLineStyle(int style);
int WrapFillStyle(int style);
int WrapSymbolStyle(int style);

//! Entries by style number (wrapped).
LineStyleEntry& LineStyle(int style);
FillStyleEntry& FillStyle(int style);
SymbolStyleEntry& SymbolStyle(int style);

//! The three tables back to their start values (tests, and a new session).
void ResetStyleTables();

//! An RRGGBB colour as a COLORREF (red and blue swapped).
inline constexpr std::uint32_t ColourRef(std::uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

}  // namespace quob::graphics

// Start values of the style tables: styles 11-20 and 21-30 repeat the colours of 1-10 with
// other patterns.
#include "graphics/style_tables.h"

#include <array>

namespace quob::graphics {
namespace {

// Builds the three style tables and hands out their entries by style number. Each entry pairs a
// colour form with a black-and-white form, and colours pass from RRGGBB through ColourRef on the
// way in. The accessors wrap the style number, subtract the table's first style to get an index
// and return a reference, so a write through it changes that style for the whole process until
// ResetStyleTables runs the same Start functions again.
constexpr std::array<std::uint32_t, 10> kLineColours = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000,
    0x00FFFF, 0xFF00FF, 0xFFFF00, 0x7F7F7F, 0xFF7F00, 0x7F3F00};
constexpr std::array<std::uint32_t, 9> kSymbolColours = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000,
    0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFF7F00, 0x7F3F00};

using LineTable = std::array<LineStyleEntry, kLineStyleLast - kLineStyleFirst + 1>;
using FillTable = std::array<FillStyleEntry, kFillStyleLast - kFillStyleFirst + 1>;
using SymbolTable = std::array<SymbolStyleEntry, kSymbolStyleLast - kSymbolStyleFirst + 1>;

// The index is the style number plus 1, because the table begins at style -1: k = 9 fills styles
// 10, 20 and 30.
LineTable StartLines() {
  LineTable t{};
  t[0] = {7, 0, 0, 7, 0, 0};  // style -1
  t[1] = {0, 0, 0, 0, 0, 0};  // style 0
  constexpr std::array<int, 10> bw1 = {0, 1, 2, 4, 3, 5, 6, 0, 0, 0};
  constexpr std::array<double, 10> grey1 = {0, 0, 0, 0, 0, 0, 0, 0.5, 0.7, 0.9};
  constexpr std::array<int, 10> bw2 = {0, 1, 2, 4, 3, 5, 6, 1, 2, 4};
  constexpr std::array<int, 10> bw3 = {3, 5, 6, 1, 2, 4, 3, 5, 6, 1};
  for (int k = 0; k < 10; ++k) {
    const std::uint32_t c = ColourRef(kLineColours[k]);
    // Styles 8-10 share pattern 0 with style 1, so only thickness and grey tell them apart without
    // colour.
    t[k + 2] = {0, 1, c, bw1[k], k < 7 ? 1.0 : 2.5, grey1[k]};
    t[k + 12] = {1, 1, c, bw2[k], 2.5, k < 7 ? 0.0 : 0.5};
    t[k + 22] = {3, 1, c, bw3[k], 2.5, k < 3 ? 0.5 : (k < 9 ? 0.7 : 0.9)};
  }
  return t;
}

FillTable StartFills() {
  FillTable t{};
  t[0] = {0, ColourRef(0xF2F2F2), 0, 0.9};
  constexpr std::array<int, 10> bw1 = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6};
  constexpr std::array<double, 10> grey1 = {0, 0.85, 0.5, 0.75, 0, 0, 0, 0, 0, 0};
  constexpr std::array<int, 10> bw2 = {1, 2, 3, 4, 5, 6, 1, 2, 3, 4};
  constexpr std::array<int, 10> bw3 = {5, 6, 1, 2, 3, 4, 5, 6, 0, 1};
  constexpr std::array<double, 10> grey3 = {0.85, 0.85, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 1, 0.9};
  for (int k = 0; k < 10; ++k) {
    const std::uint32_t c = ColourRef(kLineColours[k]);
    t[k + 1] = {0, c, bw1[k], grey1[k]};
    t[k + 11] = {1, c, bw2[k], k < 6 ? 0.7 : 0.85};
    // At k = 8 pattern 0 meets grey 1, which makes style 29 solid white.
    t[k + 21] = {2, c, bw3[k], grey3[k]};
  }
  return t;
}

SymbolTable StartSymbols() {
  SymbolTable t{};
  constexpr std::array<int, 9> bw2 = {10, 11, 12, 1, 2, 3, 4, 5, 6};
  constexpr std::array<int, 9> bw3 = {1, 2, 3, 4, 5, 6, 7, 9, 10};
  for (int k = 0; k < 9; ++k) {
    const std::uint32_t c = ColourRef(kSymbolColours[k]);
    t[k] = {1, c, 0, k + 1, 0, 0};
    // Symbols repeat their colours in nines, not tens. Filling goes only with closed outlines:
    // shapes 10-12 stay open here, and style 13 is shape 1 filled.
    t[k + 9] = {1, c, 1, bw2[k], 0, k < 3 ? 0 : 1};
    t[k + 18] = {2, c, 0, bw3[k], 0.5, k < 6 ? 1 : 0};
  }
  t[27] = {2, ColourRef(0x000000), 1, 11, 0, 1};
  t[28] = {2, ColourRef(0x0000FF), 1, 12, 0, 1};
  return t;
}

LineTable g_lines = StartLines();
FillTable g_fills = StartFills();
SymbolTable g_symbols = StartSymbols();

// Wrapping lands on 1 to last, never on -1 or 0: with last = 30, style 31 gives 1 and -2 gives 28.
int Wrap(int style, int first, int last) {
  if (style >= first && style <= last) return style;
  const int m = ((style - 1) % last + last) % last;  // the floor remainder, also for negatives
  return m + 1;
}

}  // namespace

int WrapLineStyle(int style) { return Wrap(style, kLineStyleFirst, 30); }
int WrapFillStyle(int style) { return Wrap(style, kFillStyleFirst, 30); }
int WrapSymbolStyle(int style) { return Wrap(style, kSymbolStyleFirst, 29); }

LineStyleEntry& LineStyle(int style) { return g_lines[WrapLineStyle(style) - kLineStyleFirst]; }
FillStyleEntry& FillStyle(int style) { return g_fills[WrapFillStyle(style) - kFillStyleFirst]; }
SymbolStyleEntry& SymbolStyle(int style) {
  return g_symbols[WrapSymbolStyle(style) - kSymbolStyleFirst];
}

void ResetStyleTables() {
  // Assigned in place, so references handed out earlier stay valid and now show the start values.
  g_lines = StartLines();
  g_fills = StartFills();
  g_symbols = StartSymbols();
}

}  // namespace quob::graphics

// Style tables, their wrap rules, style definitions and symbol outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphics/style_definition.h"
#include "graphics/style_tables.h"
#include "graphics/symbol_shapes.h"
#include "runtime/errors/error_report.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::graphics {
namespace {

// Checks how style numbers wrap onto table rows, what the rows hold at the start, how text
// definitions overwrite one half of a row or are refused, and which device points a symbol outline
// gets. The tables and the error callback are shared state, so the fixture resets both around each
// of its tests. Error texts collect in this file-level vector because the callback is a plain
// function that gets nothing but the text.
std::vector<std::string> g_texts;
int Capture(const char* text) {
  g_texts.emplace_back(text);
  return 0;
}

class StyleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStyleTables();
    // The callback found here is kept, so that TearDown can put it back instead of clearing it.
    previous_ = runtime::SetErrorCallback(Capture);
    g_texts.clear();
  }
  // Runs even after a failed ASSERT, so a test that stops early leaves neither its callback nor
  // its changed rows to the next one.
  void TearDown() override {
    runtime::SetErrorCallback(previous_);
    ResetStyleTables();
  }
  runtime::ErrorCallback previous_ = nullptr;
};

TEST_F(StyleTest, WrapRules) {
  struct Case {
    int (*wrap)(int);
    int style, drawn;
  };
  // Lines and fills repeat after 30 styles, symbols after 29: 45 - 30 is 15 and -2 + 30 is 28.
  // Line styles -1 and 0 and fill style 0 stand for themselves, while symbol style 0 becomes 0 +
  // 29.
  const Case cases[] = {{WrapLineStyle, -1, -1}, {WrapLineStyle, 0, 0}, {WrapLineStyle, 30, 30},
                        {WrapLineStyle, 31, 1}, {WrapLineStyle, 61, 1}, {WrapLineStyle, 45, 15},
                        {WrapLineStyle, -2, 28}, {WrapFillStyle, 0, 0}, {WrapFillStyle, 31, 1},
                        {WrapSymbolStyle, 29, 29}, {WrapSymbolStyle, 30, 1}, {WrapSymbolStyle, 0, 29}};
  for (const Case& c : cases) EXPECT_EQ(c.wrap(c.style), c.drawn) << c.style;
}

TEST_F(StyleTest, StartValues) {
  EXPECT_EQ(LineStyle(2).colour, 0xFF0000u);  // blue 0000FF as a COLORREF
  EXPECT_EQ(LineStyle(-1).colour_pattern, 7);
  // Style 14 lies within the 30 rows and does not wrap; it is a row of its own that starts with
  // the same colour as style 4.
  EXPECT_EQ(LineStyle(14).colour, LineStyle(4).colour);
  EXPECT_EQ(LineStyle(14).bw_pattern, 4);
  EXPECT_DOUBLE_EQ(LineStyle(30).grey, 0.9);
  EXPECT_DOUBLE_EQ(LineStyle(8).bw_thickness, 2.5);
  // This grey reads the same in both byte orders, so only the coloured rows can show a swap of red
  // and blue.
  EXPECT_EQ(FillStyle(0).colour, 0xF2F2F2u);
  EXPECT_DOUBLE_EQ(FillStyle(29).grey, 1);
  EXPECT_EQ(SymbolStyle(28).bw_shape, 11);
  EXPECT_EQ(SymbolStyle(13).bw_filled, 1);
  EXPECT_EQ(SymbolStyle(8).colour, ColourRef(0xFF7F00));
}

TEST_F(StyleTest, DefinitionsAccepted) {
  // Keywords are accepted in upper, lower or mixed case, and 05 reads as 5. The return value 1
  // reports that the definition was taken.
  EXPECT_EQ(ParseStyleDefinition("line_color_05=1,FF0000,2"), 1);
  EXPECT_EQ(LineStyle(5).colour_pattern, 1);
  EXPECT_EQ(LineStyle(5).colour, 0x0000FFu);  // red in the low byte
  EXPECT_DOUBLE_EQ(LineStyle(5).colour_thickness, 2);
  EXPECT_EQ(LineStyle(5).bw_pattern, 3);  // the other half is untouched
  EXPECT_EQ(ParseStyleDefinition("LINE_BW_7=2,0.25,-1"), 1);
  EXPECT_DOUBLE_EQ(LineStyle(7).bw_thickness, 0);  // not positive: 0
  EXPECT_DOUBLE_EQ(LineStyle(7).grey, 0.25);
  // Fills take two values, pattern and grey or colour; lines and symbols need a third.
  EXPECT_EQ(ParseStyleDefinition("Fill_Bw_30=6,1"), 1);
  EXPECT_EQ(FillStyle(30).bw_pattern, 6);
  EXPECT_EQ(ParseStyleDefinition("SYMBOL_COLOR_29=12,00FF00,5"), 1);
  EXPECT_EQ(SymbolStyle(29).colour_shape, 12);
  // The third value is kept as a flag: 5 is stored as 1.
  EXPECT_EQ(SymbolStyle(29).colour_filled, 1);
}

TEST_F(StyleTest, DefinitionsRefusedWith1225) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The limits depend on the kind: number 30 is accepted for lines and fills but refused for
  // symbols, and the highest pattern is 7 for lines, 6 for fills and 12 for symbols.
  const Case cases[] = {
      {"LINE_COLOR", "should have form \"LINE|FILL|SYMBOL_COLOR|BW_NN=style description\""},
      {"BOX_COLOR_1=1,0,1", "Needs LINE|FILL|SYMBOL as first part of style"},
      {"LINE_GREY_1=1,0,1", "Needs COLOR|BW as second part of style"},
      {"LINE_COLOR_00=1,0,1", "Needs Number>0 and <=30 as third part of style"},
      {"LINE_COLOR_31=1,0,1", "Needs Number>0 and <=30 as third part of style"},
      {"LINE_COLOR_3x=1,0,1", "Needs Number>0 and <=30 as third part of style"},
      {"LINE_COLOR_3=1,0", "LINE_COLOR_nn= needs pattern,color,thickness"},
      {"LINE_BW_3=1", "LINE_BW_nn= needs pattern,gray,thickness"},
      {"LINE_COLOR_3=8,0,1", "Needs Line pattern>=0 and <=7"},
      {"LINE_BW_3=1,1.5,1", "BW styles need gray level >=0 and <=1"},
      {"LINE_COLOR_3=1,GG,1", "COLOR styles need RGB (hexadecimal) color"},
      {"FILL_COLOR_3=7,0", "Fill pattern>=0 and <=6"},
      {"FILL_COLOR_3=1", "FILL_COLOR_nn= needs pattern,color"},
      {"FILL_BW_3=1", "Needs FILL_BW_nn= needs pattern,gray"},
      {"SYMBOL_COLOR_3=1,0", "SYMBOL_COLOR_nn= needs pattern,color,filled"},
      {"SYMBOL_BW_3=13,0,1", "Symbol pattern>=0 and <=12"},
      {"SYMBOL_BW_30=1,0,1", "Needs Number>0 and <=29 as third part of a SYMBOL style"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the count below is that of a single refusal: one definition
    // reports one error, even where more could be said about it.
    g_texts.clear();
    EXPECT_EQ(testing_support::ErrorNumberOf([&] { ParseStyleDefinition(c.text); }), 1225) << c.text;
    // ASSERT leaves the test here if no text arrived, which keeps the next line from indexing an
    // empty vector.
    ASSERT_EQ(g_texts.size(), 1u) << c.text;
    EXPECT_NE(g_texts[0].find(c.message), std::string::npos) << g_texts[0];
  }
  // LINE_COLOR_3=1,GG,1 has a valid pattern before its bad colour. The pattern is still 0, so
  // nothing is stored until the whole definition has been checked.
  EXPECT_EQ(LineStyle(3).colour_pattern, 0);  // refused definitions wrote nothing
  EXPECT_EQ(SymbolStyle(1).bw_shape, 1);
}

TEST(SymbolOutline, PointsOnTheCircle) {
  // A square (shape 1) of radius 10 on an upright device: corners at 45 degree steps.
  const SymbolOutlinePoints sq = SymbolOutline(1, 10, 0, 0, 10);
  ASSERT_EQ(sq.count, 5);
  EXPECT_EQ(sq.command[0], kOutlineStart);
  EXPECT_EQ(sq.command[1], kOutlineLine);
  EXPECT_EQ(sq.x[0], 7);  // round(10 cos 45)
  EXPECT_EQ(sq.y[0], 7);  // round(10 sin 45)
  // The smaller of the two absolute sums is the common radius: symbols stay round.
  const SymbolOutlinePoints wide = SymbolOutline(2, 40, 0, 0, -10);
  // The device vectors (40, 0) and (0, -10) have the absolute sums 40 and 10, so the radius is 10
  // and not 40.
  EXPECT_EQ(wide.x[0], 10);  // (cos 0 * 10, ...) with the radius 10
  EXPECT_EQ(wide.x[1], 0);
  EXPECT_EQ(wide.y[1], -10);  // the sign of the device's y vector is kept
  const SymbolOutlinePoints plus = SymbolOutline(9, 10, 0, 0, 10);
  EXPECT_EQ(plus.count, 4);
  EXPECT_EQ(plus.command[0], 7);
  EXPECT_EQ(plus.command[2], 1);
  const SymbolOutlinePoints dot = SymbolOutline(12, 0.2, 0, 0, 0.2);
  // At a radius of 0.2 the outline is a single dot command, so code that draws outlines must not
  // rely on a start command coming first.
  EXPECT_EQ(dot.count, 1);
  EXPECT_EQ(dot.command[0], kOutlineDot);
}

}  // namespace
}  // namespace quob::graphics

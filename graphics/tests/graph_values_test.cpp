// Enumeration names, key representations, font codes, the face table and GraphSettings.
#include <gtest/gtest.h>

#include <string>

#include "graphics/font_code.h"
#include "graphics/graph_enums.h"
#include "runtime/errors/error_report.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::graphics {
namespace {

// Checks the lookups between codes and names, the key representation chosen for each style, the
// packing of fonts into one integer, the numbering of font faces, and the start values of the
// graph settings. The face table and the settings outlive a test, so the tests that change them
// reset them at the start and again at the end.
TEST(GraphEnums, NamesAndFallbacks) {
  struct Case {
    const runtime::VALUELIST& list;
    std::int32_t code;
    const char* name;
  };
  // Case holds references to these objects, so they have to live as long as the array.
  const SCALEPOSITION pos;
  const SCALETYPE type;
  const KEYPOSITION key;
  const KEYREP rep;
  const LINESTYLE line;
  const BARTYPE bar;
  const GENERALMODE mode;
  // Codes are not consecutive list positions: the partial scale positions are 257 and 258, and 0
  // is a real code for scale types and line styles.
  const Case cases[] = {{pos, 4, "None"}, {pos, 257, "LeftPartial"}, {pos, 258, "RightPartial"},
                        {type, 0, "Vertical"}, {type, 3, "HorizCells"}, {key, 1, "None"},
                        {key, 11, "Margin"}, {rep, 4, "None"}, {line, 0, "None"}, {line, 12, "Spike"},
                        {bar, 2, "Either"}, {mode, 2, "No Change"}, {mode, 1, "Colors"}};
  for (const Case& c : cases) EXPECT_STREQ(c.list.ValueName(c.code), c.name) << c.code;
  EXPECT_EQ(SCALEPOSITION::CodeOf("LeftPartial"), 257);
  // A name that is not found gives 0.
  EXPECT_EQ(SCALEPOSITION::CodeOf("leftpartial"), 0);  // exact comparison
  EXPECT_EQ(KEYPOSITION().ValueCount(), 11);
}

TEST(GraphEnums, KeyRepresentationsOfStyles) {
  // Representation 4 is None, so line style 0, itself None, gets no mark in the key.
  const std::pair<int, int> lines[] = {{0, 4}, {1, 2}, {7, 2}, {12, 2}, {8, 3}, {3, 1}, {10, 1}};
  for (auto [style, rep] : lines) EXPECT_EQ(KeyRepOfLineStyle(style), rep) << style;
  const std::pair<int, int> scatters[] = {{0, 4}, {9, 4}, {2, 3}, {3, 2}, {7, 2}, {8, 2}, {1, 1}, {5, 1}};
  for (auto [style, rep] : scatters) EXPECT_EQ(KeyRepOfScatterStyle(style), rep) << style;
}

TEST(FontCode, PackedFields) {
  // The size 24 plus 256 for bold.
  EXPECT_EQ(MakeFontCode(24, true, false, 0), 280);
  // The extra bits lie between the style flags and the face number, so the readers have to mask
  // them out: the face must stay 3.
  const FontCode c = MakeFontCode(18, false, true, 3) | 0xC00;  // bits 10-11 ride along
  EXPECT_EQ(FontSizeOf(c), 18);
  EXPECT_EQ(FontItalicOf(c), 1);
  EXPECT_EQ(FontBoldOf(c), 0);
  EXPECT_EQ(FontFaceOf(c), 3);
}

TEST(FontTable, IndexesGrowToSixteenThenFallBackToArial) {
  ResetFontTable();
  EXPECT_EQ(GetFontIndex(), 0);
  EXPECT_EQ(GetFontIndex("Arial"), 0);
  EXPECT_EQ(GetFontIndex("Times"), 1);
  EXPECT_EQ(GetFontIndex("times"), 2);  // case-sensitive: a new entry
  EXPECT_EQ(GetFontIndex("Times"), 1);
  for (int i = 3; i < kFontFaceSlots; ++i) EXPECT_EQ(GetFontIndex(("Face" + std::to_string(i)).c_str()), i);
  // With all sixteen slots taken, a new name raises message 4540 and the call still returns 0, the
  // index of Arial.
  std::int64_t warned = testing_support::MessageNumberOf([] { EXPECT_EQ(GetFontIndex("Seventeenth"), 0); });
  EXPECT_EQ(warned, 4540);
  EXPECT_STREQ(FontFaceName(16), "Arial");  // nothing was stored past the sixteen
  EXPECT_STREQ(FontFaceName(15), "Face15");
  ResetFontTable();
}

TEST(GraphSettings, AreTheGraphParameterTable) {
  runtime::ResetGraphParameters();
  const std::int64_t starts[] = {MakeFontCode(24, true, false), MakeFontCode(18, false, true),
                                 MakeFontCode(20, true, false), MakeFontCode(20, true, false),
                                 18, 14, 14, MakeFontCode(18, true, false), 18, 0, 0, 0, 1, 0, 0, 0};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(GraphSettings()[i], starts[i]) << i;
  // Index 12 starts as 1, so reading 0 through the runtime's table proves that both names reach
  // the same storage and not a copy.
  GraphSettings()[kColourMode] = 0;
  EXPECT_EQ(runtime::GraphParameterTable()[12], 0);
  runtime::ResetGraphParameters();
}

}  // namespace
}  // namespace quob::graphics

// GRPARM's fonts of the named kinds of text: size, face, and bold and italic always set.
#include <gtest/gtest.h>

#include "graphics/font_code.h"
#include "instructions/graphs/graph_text_kinds.h"

namespace quob::graphinstr {
namespace {

TEST(GraphTextKinds, NamesAndFonts) {
  EXPECT_EQ(TextKindIndex("header"), 0);
  EXPECT_EQ(TextKindIndex("FOOTER"), 8);
  EXPECT_EQ(TextKindIndex("mat"), 7);
  EXPECT_EQ(TextKindIndex("he"), -1);
  EXPECT_EQ(TextKindIndex("title"), -1);
  runtime::ResetGraphParameters();
  TextFontRequest bold;
  bold.size_given = true, bold.size = 30, bold.bold = true;
  SetTextKindFont(0, bold);
  EXPECT_EQ(graphics::GraphSettings()[0], 286);  // 30 + 256
  TextFontRequest plain;
  plain.size_given = true, plain.size = 30;
  SetTextKindFont(0, plain);
  EXPECT_EQ(graphics::GraphSettings()[0], 30);
  TextFontRequest italic_face;  // no size: the size stays; the face and italic change
  italic_face.italic = true, italic_face.face = 2;
  SetTextKindFont(4, italic_face);
  EXPECT_EQ(graphics::GraphSettings()[4], 18 + 512 + (2 << 12));
  EXPECT_EQ(ClampPointSize(200), 127);
  EXPECT_EQ(ClampPointSize(1), 4);
  runtime::ResetGraphParameters();
}

}  // namespace
}  // namespace quob::graphinstr

// What a confirmed font choice makes of a descriptor.
#include <gtest/gtest.h>

#include "app/editor/font_descriptor.h"
#include "graphics/font_code.h"

namespace quob::editor {
namespace {

TEST(FontDescriptor, ChoiceTable) {
  // The face table is shared between tests, so each one resets it before relying on face numbers.
  graphics::ResetFontTable();
  struct Case {
    int old;
    ChosenFont chosen;
    int expected;
  };
  // These bits must survive a font choice, while the 0x10000 bit in the last row must be dropped.
  const int extra_bits = 0xC00;
  // Point sizes are held to 4 through 127: 0 and 1 become 4, and 200 becomes 127. A weight of 700
  // counts as bold, 500 does not.
  const Case cases[] = {
      {graphics::MakeFontCode(1, false, false), {1, 400, false, "Arial"}, graphics::MakeFontCode(4, false, false)},
      {graphics::MakeFontCode(0, false, false), {0, 400, false, "Arial"}, graphics::MakeFontCode(4, false, false)},
      {graphics::MakeFontCode(10, false, false), {200, 400, false, "Arial"}, graphics::MakeFontCode(127, false, false)},
      {graphics::MakeFontCode(10, false, false) | extra_bits, {12, 700, true, "Arial"},
       graphics::MakeFontCode(12, true, true) | extra_bits},
      {graphics::MakeFontCode(10, true, false), {10, 500, false, "Arial"}, graphics::MakeFontCode(10, false, false)},
      {0x10000 | graphics::MakeFontCode(9, false, false), {9, 400, false, "Arial"}, graphics::MakeFontCode(9, false, false)},
  };
  for (const Case& c : cases) EXPECT_EQ(DescriptorFromChoice(c.old, c.chosen), c.expected) << c.chosen.points;
}

TEST(FontDescriptor, NewFacesAreAppendedUntilTheTableIsFull) {
  graphics::ResetFontTable();
  const int d = DescriptorFromChoice(graphics::MakeFontCode(10, false, false), {10, 400, false, "Liberation Mono"});
  // The first new name gets face 1, right after the one face present after a reset.
  EXPECT_EQ(graphics::FontFaceOf(d), 1);
  EXPECT_EQ(DescriptorFace(d), "Liberation Mono");
  // Adds 14 names as faces 2 to 15, which fills the 16 places.
  for (int i = 2; i < 16; ++i) DescriptorFromChoice(0, {10, 400, false, "Face " + std::to_string(i)});
  // A seventeenth name and a name longer than 31 characters keep the old face.
  const int old = graphics::MakeFontCode(10, false, false, 1);
  // The old descriptor has face 1, so a result of 1 shows that its face was kept and not replaced
  // by face 0.
  EXPECT_EQ(graphics::FontFaceOf(DescriptorFromChoice(old, {10, 400, false, "One Too Many"})), 1);
  EXPECT_EQ(graphics::FontFaceOf(DescriptorFromChoice(old, {10, 400, false, std::string(32, 'F')})), 1);
  // A full table still finds the names it already holds.
  EXPECT_EQ(graphics::FontFaceOf(DescriptorFromChoice(old, {10, 400, false, "Face 15"})), 15);
  graphics::ResetFontTable();
}

}  // namespace
}  // namespace quob::editor

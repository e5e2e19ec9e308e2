// The string table and the cursors of the resources, and the cursor shape of the frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/application.h"
#include "framework/cursor_resource.h"
#include "framework/menu_resource.h"
#include "framework/string_table.h"

namespace quob::framework {
namespace {

const std::string kFolder = QUOB_SOURCE_DIR "/framework/";

TEST(StringTable, NumberedLines) {
  const StringTable t = StringTable::Parse(
      "# a comment\n121 Save\r\n104 Copy as it is \n\n7x No number\n 8 Led by a blank\n9\n10 \n104 Copy\n-3 Minus");
  EXPECT_EQ(t.Count(), 4u);
  EXPECT_EQ(t.Text(121, 50), "Save");  // the carriage return is not part of the text
  EXPECT_EQ(t.Text(104, 50), "Copy");  // the later line of a number wins
  EXPECT_EQ(t.Text(10, 50), "");
  EXPECT_EQ(t.Text(-3, 50), "Minus");
  EXPECT_EQ(t.Text(104, 2), "Co");
  EXPECT_EQ(t.Text(9, 50), "");  // no text: no entry
  EXPECT_EQ(t.Text(8, 50), "");
}

TEST(StringTable, TheResourcesTipsBesideTheProgram) {
  const StringTable t = StringTable::Parse(ReadResource(kFolder, "string_table.txt"));
  const struct {
    int number;
    const char* text;
  } tips[] = {{111, "Open"}, {121, "Save"}, {131, "Print"}, {215, "Copy as TeX table"}, {3007, "Paste Function"},
              {3008, "Split I/O Windows"}, {4001, "Keep Graph Size"}, {4004, "Show As Color"}, {6002, "View Document"},
              {161, "Stop"}, {3001, "Switch to Local Edit Mode"}, {3002, "Switch to Ready Mode"},
              {3003, "Execute Instructions"}, {1001, "Insert Observation"}, {1003, "Missing Value"},
              {211, "New Series"}, {204, "Basic Statistics"}};
  for (const auto& tip : tips) EXPECT_EQ(t.Text(tip.number, 50), tip.text) << tip.number;
  EXPECT_EQ(t.Count(), 43u);
  // The build puts the resources beside the program.
  EXPECT_EQ(StringTable::Parse(ReadResource(QUOB_BIN_DIR "/", "string_table.txt")).Count(), 43u);
}

TEST(Cursors, TheTableAndItsPictures) {
  const auto cursors = ParseCursorTable(ReadResource(kFolder, "cursors.txt"));
  ASSERT_EQ(cursors.size(), 2u);
  for (const char* name : {"NoDrops", "DropFiles"}) {
    const CursorDescription* c = FindCursor(cursors, name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_TRUE(std::filesystem::exists(kFolder + "resources/" + c->file)) << c->file;
  }
  EXPECT_EQ(FindCursor(cursors, "NoDrops")->hot_x, 16);
  EXPECT_EQ(FindCursor(cursors, "Other"), nullptr);
  const auto odd = ParseCursorTable("A a.svg 1 2\nB b.svg 32 0\nC c.svg -1 0\nD d.svg 1\nE e.svg 1 2 3\n#F f.svg 1 1\n");
  ASSERT_EQ(odd.size(), 1u);  // a hot spot outside the cursor, or a line of another form, is skipped
  EXPECT_EQ(odd[0].name, "A");
  EXPECT_EQ(odd[0].hot_y, 2);
}

TEST(Cursors, TheShapeIsRecordedAndShown) {
  EApplication& app = *EApplication::Current();
  std::vector<CursorShape> shown;
  SetCursorHook([&shown](CursorShape s) { shown.push_back(s); });
  for (CursorShape s : {CursorShape::kNoDrops, CursorShape::kDropFiles, CursorShape::kWait, CursorShape::kArrow}) {
    app.SetCursorShape(s);
    EXPECT_EQ(app.CurrentCursorShape(), s);
  }
  SetCursorHook(nullptr);
  app.SetCursorShape(CursorShape::kNoDrops);  // no hook: recorded only
  EXPECT_EQ(app.CurrentCursorShape(), CursorShape::kNoDrops);
  app.SetCursorShape(CursorShape::kArrow);
  EXPECT_EQ(shown, (std::vector<CursorShape>{CursorShape::kNoDrops, CursorShape::kDropFiles, CursorShape::kWait,
                                             CursorShape::kArrow}));
}

}  // namespace
}  // namespace quob::framework

// Save Graph As's types and the toggles of a graph window.
#include <gtest/gtest.h>

#include <memory>

#include "app/graphwindows/graph_print_layout.h"
#include "app/graphwindows/graph_window_commands.h"
#include "graphics/json_source.h"
#include "runtime/settings/settings_table.h"

namespace quob::graphwindows {
namespace {

class GraphWindowCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::ResetSettings();
    ResetSaveType();
  }
  void TearDown() override { SetUp(); }
};

TEST_F(GraphWindowCommands, SaveTypesFollowTheWindowsOwnFormat) {
  GraphWindowDocument binary, zipped;
  binary.format_code = 201;
  zipped.format_code = 214;
  EXPECT_EQ(SaveGraphTypes(binary), (std::vector<int>{201, 203, 202, 209, 210, 206, 211, 212, 213}));
  EXPECT_EQ(SaveGraphTypes(zipped).front(), 214);
  EXPECT_EQ(PreselectedSaveType(binary), 201);  // the setting 214 stands for the own format
  RememberSaveType(209);
  EXPECT_EQ(PreselectedSaveType(binary), 209);
  RememberSaveType(214);
  EXPECT_EQ(PreselectedSaveType(binary), 201);
}

TEST_F(GraphWindowCommands, ColourAndFixedSizeToggle) {
  GraphWindowDocument w;
  EXPECT_FALSE(ToggleColour(w));
  EXPECT_FALSE(ToggleFixedSize(w, 576, 384, 96));
  w.source = std::make_unique<graphics::JSONSource>();
  w.source->colour_mode = 1;
  EXPECT_STREQ(ColourItemText(w), "Show As B+W");
  ASSERT_TRUE(ToggleColour(w));
  EXPECT_EQ(w.source->colour_mode, 0);
  EXPECT_STREQ(ColourItemText(w), "Show As Color");
  ASSERT_TRUE(ToggleFixedSize(w, 576, 384, 96));  // 6 by 4 inches
  EXPECT_TRUE(w.source->page_size_flag);
  EXPECT_DOUBLE_EQ(w.source->page_width, 432);
  EXPECT_DOUBLE_EQ(w.source->page_height, 288);
  ASSERT_TRUE(ToggleFixedSize(w, 100, 100, 96));
  EXPECT_FALSE(w.source->page_size_flag);
  EXPECT_DOUBLE_EQ(w.source->page_width, 432);  // the page is kept for the next switch
}

// A letter page at 600 dots per inch with 8 by 10.5 printable inches, and its landscape
// turn: a fixed page is printed at its size, one too large is scaled down whole, and a
// graph without one fills the width.
TEST_F(GraphWindowCommands, PrintedGraphSizeAndPlace) {
  const PrintPage portrait{4800, 6300, 600, 600}, landscape{6300, 4800, 600, 600};
  graphics::JSONSource source;
  struct Case {
    bool sized;
    double width_inches, height_inches;
    PrintPage page;
    PrintRect expected;
  };
  const Case cases[] = {
      {true, 6, 4, portrait, {600, 0, 3600, 2400}},
      {true, 16, 8, portrait, {0, 0, 4800, 2400}},      // twice the width: halved both ways
      {true, 10, 14, portrait, {150, 0, 4500, 6300}},   // too high: scaled to the height
      {false, 0, 0, portrait, {0, 0, 4800, 3657}},      // 8 x 8/10.5 inches
      {false, 0, 0, landscape, {0, 0, 6300, 4800}},
  };
  for (const Case& c : cases) {
    source.page_size_flag = c.sized;
    source.page_width = c.width_inches * 72;
    source.page_height = c.height_inches * 72;
    const PrintRect r = PrintedGraphRect(source, c.page);
    EXPECT_EQ(r.left, c.expected.left) << c.width_inches;
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.width, c.expected.width) << c.width_inches;
    EXPECT_EQ(r.height, c.expected.height) << c.width_inches;
  }
}

}  // namespace
}  // namespace quob::graphwindows

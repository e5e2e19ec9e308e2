// Save Graph As's types and the toggles of a graph window.
#include <gtest/gtest.h>

#include <memory>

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

}  // namespace
}  // namespace quob::graphwindows

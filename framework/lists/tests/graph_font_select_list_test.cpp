// The graph label types' font list headless: rows from the current fonts, Change through
// a stand-in chooser on the selected row only, and the working fonts made current only
// when applied.
#include "framework/lists/graph_font_select_list.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "graphics/font_code.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/settings/graph_parameter_table.h"

namespace quob::framework::lists {
namespace {

std::vector<std::string> g_alerts;
std::vector<int> g_offered;
int g_answer = -1;  // -1: the chooser is cancelled

bool StandInChooser(const std::function<void(int)>& chosen, int code) {
  g_offered.push_back(code);
  if (g_answer < 0) return false;
  chosen(g_answer);
  return true;
}

class GraphFontListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::ResetGraphParameters();
    graphics::ResetFontTable();
    runtime::OpenMessageFileAt(QUOB_SOURCE_DIR "/messages/quoberrs.msg");
    kept_alert_ = runtime::GetApplicationHooks().alert_box;
    runtime::GetApplicationHooks().alert_box = [](const char* text) { g_alerts.emplace_back(text); };
    g_alerts.clear();
    g_offered.clear();
    g_answer = -1;
    SetGraphFontChooser(&StandInChooser);
  }
  void TearDown() override {
    SetGraphFontChooser(nullptr);
    runtime::GetApplicationHooks().alert_box = kept_alert_;
    runtime::ResetGraphParameters();
    graphics::ResetFontTable();
  }
  static std::vector<std::string> Rows(GraphFontSelectList& list) {
    std::vector<std::string> rows;
    char text[kLineBufferSize];
    bool selected = false;
    for (std::int64_t line = 0; list.GetLine(line, text, selected); ++line) rows.emplace_back(text);
    return rows;
  }

 private:
  void (*kept_alert_)(const char*) = nullptr;
};

TEST_F(GraphFontListTest, RowsShowTheCurrentFontsOfTheNineLabelTypes) {
  runtime::GraphParameterTable()[graphics::kKeyFont] = graphics::MakeFontCode(9, true, true, graphics::GetFontIndex("Courier New"));
  GraphFontSelectList list;
  EXPECT_EQ(Rows(list), (std::vector<std::string>{
                            "Header\tArial,24,Bold", "Subheader\tArial,18,Italic", "Footer\tArial,18",
                            "Horizontal Axis\tArial,20,Bold", "Vertical Axis\tArial,20,Bold", "Axis Values\tArial,18",
                            "Month/Day Labels\tArial,14", "Key Labels\tCourier New,9,Bold,Italic",
                            "SPGRAPH X/Y Labels\tArial,18,Bold"}));
  for (std::int64_t row = 0; row < 9; ++row) EXPECT_EQ(list.Items().KeyAt(row), static_cast<std::uint64_t>(row));
  EXPECT_EQ(list.Items().SelectedCount(), 0);
  ASSERT_EQ(list.tab_stops.Count(), 2u);
  EXPECT_EQ(list.tab_stops.At(0).count, 19);
  EXPECT_EQ(list.tab_stops.At(1).count, 32);
  EXPECT_EQ(list.Options(), 2);  // one selection; Enter and a double click accept
}

TEST_F(GraphFontListTest, ChangeTakesTheChosenFontIntoTheSelectedRowOnly) {
  GraphFontSelectList list;
  // Nothing selected: an alert, no chooser.
  EXPECT_FALSE(list.ChangeFont());
  EXPECT_EQ(g_alerts, std::vector<std::string>{"Select a label type first"});
  EXPECT_TRUE(g_offered.empty());

  const graphics::FontCode footer = graphics::MakeFontCode(12, false, true, graphics::GetFontIndex("Courier New"));
  list.Items().SelectOnly(2);  // "Footer", label font 8
  g_answer = -1;
  EXPECT_FALSE(list.ChangeFont());  // cancelled: the row as it was
  EXPECT_EQ(list.Fonts().WorkingFont(2), 18);
  g_answer = footer;
  EXPECT_TRUE(list.ChangeFont());
  EXPECT_EQ(g_offered, (std::vector<int>{18, 18}));  // the row's own working font
  EXPECT_EQ(Rows(list)[2], "Footer\tCourier New,12,Italic");
  for (int row = 0; row < graphics::kLabelTypeCount; ++row) EXPECT_EQ(list.Fonts().Changed(row), row == 2) << row;
  // Nothing is current until applied.
  EXPECT_EQ(graphics::SettingsFont(graphics::kFooterFont), 18);

  // Applied: each label font number gets its row's font; bits 10 and 11 of the current
  // font stay.
  runtime::GraphParameterTable()[graphics::kFooterFont] = 18 | 0x800;
  list.Fonts().ApplyFonts();
  EXPECT_EQ(graphics::SettingsFont(graphics::kFooterFont), footer | 0x800);
  EXPECT_EQ(graphics::SettingsFont(graphics::kHeaderFont), runtime::kGraphParameterStart[0]);
  EXPECT_EQ(graphics::SettingsFont(graphics::kMatrixFont), runtime::kGraphParameterStart[7]);

  // A new list starts from the fonts in force.
  GraphFontSelectList again;
  EXPECT_EQ(Rows(again)[2], "Footer\tCourier New,12,Italic");
  EXPECT_FALSE(again.Fonts().Changed(2));
}

TEST_F(GraphFontListTest, WithoutAChooserNothingChanges) {
  SetGraphFontChooser(nullptr);
  GraphFontSelectList list;
  list.Items().SelectOnly(0);
  EXPECT_FALSE(list.ChangeFont());
  EXPECT_TRUE(g_alerts.empty());
  EXPECT_FALSE(list.Fonts().Changed(0));
}

}  // namespace
}  // namespace quob::framework::lists

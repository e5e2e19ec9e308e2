// The enabling rules of the frame's menu, state by state, and the tables it is built from.
#include "app/menus/menu_model.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/menus/application_menu.h"

namespace quob::app {
namespace {

TEST(ApplicationMenu, PopupsAreBalancedAndTheTopLevelMenusInOrder) {
  std::vector<std::string> tops;
  int depth = 0;
  int items = 0;
  for (const MenuEntry& entry : ApplicationMenu()) {
    if (entry.kind == kPopup && depth++ == 0) tops.push_back(entry.text);
    if (entry.kind == kEnd) {
      ASSERT_GT(depth--, 0);
    }
    if (entry.kind == kItem) ++items;
  }
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(tops, (std::vector<std::string>{"&File", "&Edit", "&View", "&Project", "&Data/Graphics", "&Statistics",
                                            "&Time Series", "&Window", "&Help"}));
  EXPECT_EQ(items, 127);
  EXPECT_STREQ(MenuTextOf(10110), "&Batch Mode");
  EXPECT_STREQ(MenuTextOf(10417), "Fame database...");
  EXPECT_STREQ(TopLevelMenuOf(10417), "&Data/Graphics");
  EXPECT_EQ(ApplAccTable().size(), 17u);
  EXPECT_STREQ(ShortcutOf(10022), "Ctrl+Shift+Z");
  EXPECT_STREQ(ShortcutOf(10093), "F1");
  EXPECT_EQ(ShortcutOf(10110), nullptr);
}

// One row per state: the set of commands the rules enable. "Greyed" lists what must be
// off, "lit" what must be on.
TEST(MenuModel, EnabledCommandsStateByState) {
  const std::set<int> file_kept = {10004, 10002, 10102, 10111, 10414, 10415, 10416, 10417, 10418};
  const std::set<int> wizards_sample = {10302, 10303, 10304, 10401, 10413, 10501, 10510, 10601, 10613, 10696, 10697};
  struct State {
    const char* name;
    int windows;
    MenuInputs inputs;
    std::set<int> lit;
    std::set<int> greyed;
  };
  const State states[] = {
      {"no document window", 0, {},
       file_kept,
       {10021, 10028, 10031, 10033, 10061, 10301, 10305, 10062, 10073, 10077, 10401, 10501, 10601, 10005, 10006,
        10007, 10008, 10009, 10010, 10016, 10105, 10017}},
      {"a window, no input window", 1, {},
       {10021, 10028, 10031, 10061, 10301, 10305, 10073, 10077, 10705, 10704, 10005, 10006, 10414, 10698, 10699},
       wizards_sample},
      {"an input window, idle", 1, {.input_window = true},
       wizards_sample,
       {10201, 10208, 10016, 10037, 10038, 10039, 10041, 10042, 10802, 10808, 10701, 10702, 10703, 10105, 10017}},
      {"a selection being run", 1, {.input_window = true, .run_pending = true}, {10414, 10704}, wizards_sample},
      {"the project runner busy", 1, {.input_window = true, .runner_busy = true}, {10073}, wizards_sample},
  };
  for (const State& state : states) {
    MenuModel model;
    model.SetWindowMenus(state.windows);
    model.UpdateMenus(state.inputs);
    for (int command : state.lit) EXPECT_TRUE(model.RuleEnabled(command)) << state.name << ": " << command;
    for (int command : state.greyed) EXPECT_FALSE(model.RuleEnabled(command)) << state.name << ": " << command;
  }
}

TEST(MenuModel, SubMenusKeepTheirStateAndFlagZeroGreysTheFileCommands) {
  MenuModel model;
  model.Enable(10041, true);  // "Go to" -> "Line", inside a sub-menu of "&Edit"
  model.SetWindowMenus(0);
  EXPECT_TRUE(model.RuleEnabled(10041));
  EXPECT_FALSE(model.RuleEnabled(10024));  // a plain item of "&Edit"
  EXPECT_TRUE(model.RuleEnabled(10013));   // "E&xit" is no window command
  model.SetWindowMenus(1, /*update_checks_enabled=*/true);
  EXPECT_TRUE(model.RuleEnabled(10024));
  EXPECT_TRUE(model.RuleEnabled(10017));
}

TEST(MenuModel, PasteAndExecuteCarriesItsCheckMark) {
  MenuModel model;
  model.UpdateMenus({.paste_and_execute = true});
  EXPECT_TRUE(model.Checked(10704));
  model.UpdateMenus({});
  EXPECT_FALSE(model.Checked(10704));
  EXPECT_EQ(model.Text(10704), "Paste AND Execute");
  EXPECT_EQ(model.Text(99999), "");
}

// Commands whose operation is not built are in the menu from the start, greyed whatever
// the rules say.
TEST(MenuModel, CommandsNotYetBuiltStayGrey) {
  MenuModel model;
  model.SetWindowMenus(1);
  model.UpdateMenus({.input_window = true});
  EXPECT_TRUE(model.RuleEnabled(10405));
  EXPECT_FALSE(model.Enabled(10405));  // a wizard not built yet
  EXPECT_TRUE(model.Enabled(10404));   // "Create Series (Data Editor)"
  EXPECT_TRUE(model.Enabled(10401));   // the calendar wizard
  EXPECT_TRUE(model.Enabled(10414));   // the FRED browser
  EXPECT_TRUE(model.Enabled(10110));   // "&Batch Mode"
  EXPECT_TRUE(model.Enabled(10002));   // "&Open..."
  EXPECT_TRUE(model.Enabled(10013));   // "E&xit"
}

// The desktop's windows, browsers and services are built: their commands are not greyed
// for want of an operation; the wizards and the directory and page set-up commands are.
TEST(MenuModel, TheBuiltCommandsAreTheLandedOnes) {
  for (int command : {10000, 10001, 10004, 10011, 10041, 10062, 10067, 10095, 10102, 10105, 10111, 10201, 10202, 10301,
                      10305, 10401, 10402, 10403, 10404, 10414, 10416, 10417, 10698, 10699, 10701, 10704, 10705, 10706,
                      10708, 10801, 10803, 10808})
    EXPECT_TRUE(CommandLanded(command)) << command;
  for (int command : {10302, 10405, 10501, 10601, 10696, 10802})
    EXPECT_FALSE(CommandLanded(command)) << command;
}

}  // namespace
}  // namespace quob::app

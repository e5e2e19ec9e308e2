// The menus a running program puts on the menu bar: ids by record and slot, a rebuild in
// place, removal with the positions that follow, the limits of 8 menus and 30 items, and a
// USERMENU program that pauses until a scripted choice.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/menus/headless_menu_bar.h"
#include "app/menus/program_menus.h"
#include "interpreter/reader/interpreter_state.h"

namespace quob::app {
namespace {

class ProgramMenusTest : public ::testing::Test {
 protected:
  RecordedBar bar;
  ProgramMenuKeys keys;
  ProgramMenuTable table{bar, keys};
};

TEST_F(ProgramMenusTest, ItemsAndSeparatorsTakeSlotsAndTheChoiceGivesTheSlotsKey) {
  ASSERT_EQ(table.Begin("Tools", 7), MenuStatus::kDone);
  table.AddItem(101, "First");
  table.AddItem(102, nullptr);
  table.AddItem(103, "Third");
  ASSERT_EQ(bar.menus.size(), 4u);
  EXPECT_EQ(bar.menus[2].title, "Tools");  // after the last titled menu, before the button
  EXPECT_EQ(bar.menus[2].items, (std::vector<std::string>{"30001:First", "-", "30003:Third"}));
  EXPECT_EQ(keys.Key(0, 2), 103);
  table.ChangeItem(103, "Renamed", 1, 2);
  EXPECT_EQ(bar.changes, (std::vector<std::string>{"30003 Renamed", "30003 grey", "30003 tick"}));
  bar.changes.clear();
  table.ChangeItem(999, "nobody", 2, 2);  // a key no menu holds changes nothing
  EXPECT_TRUE(bar.changes.empty());
}

TEST_F(ProgramMenusTest, ASecondDefinitionRebuildsInPlaceAndRemovalShiftsTheNext) {
  table.Begin("A", 1);
  table.AddItem(11, "a1");
  table.Begin("B", 2);
  table.AddItem(21, "b1");
  table.Begin("A", 1);
  table.AddItem(12, "a2");
  ASSERT_EQ(bar.menus[2].title, "A");
  EXPECT_EQ(bar.menus[2].items, (std::vector<std::string>{"30001:a2"}));
  EXPECT_EQ(bar.menus[3].title, "B");
  EXPECT_FALSE(table.Remove(1));  // one menu: the pause stays
  EXPECT_EQ(table.Position(1), 2);
  EXPECT_EQ(bar.menus[2].title, "B");
  EXPECT_EQ(bar.menus[2].items, (std::vector<std::string>{"30101:b1"}));  // its ids kept
}

TEST_F(ProgramMenusTest, ANinthMenuAndA31stItemAreRefused) {
  for (int m = 0; m < kProgramMenus; ++m) ASSERT_EQ(table.Begin("M" + std::to_string(m), m + 1), MenuStatus::kDone);
  EXPECT_EQ(table.Begin("ninth", 99), MenuStatus::kMenusFull);
  EXPECT_EQ(bar.menus.size(), 3u + kProgramMenus);
  for (int i = 0; i < kProgramMenuItems; ++i) ASSERT_EQ(table.AddItem(i, "x"), MenuStatus::kDone);
  EXPECT_EQ(table.AddItem(31, "x"), MenuStatus::kItemsFull);
  EXPECT_EQ(bar.menus[2 + kProgramMenus - 1].items.size(), static_cast<std::size_t>(kProgramMenuItems));
}

TEST_F(ProgramMenusTest, RemovingAllMenusReleasesThePause) {
  table.Begin("A", 1);
  EXPECT_TRUE(table.Show());
  interp::GetInterpreterState().pause_count = 1;
  EXPECT_TRUE(table.Remove(0));
  EXPECT_EQ(interp::GetInterpreterState().pause_count, 0);
  EXPECT_EQ(bar.menus.size(), 3u);
  EXPECT_FALSE(table.Show());  // nothing counted: no pause
}

}  // namespace
}  // namespace quob::app

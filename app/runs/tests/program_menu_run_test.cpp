// A program run from a window that shows its own menu pauses until the user's choice, gets
// the item's key in "%MENUCHOICE", goes on, and leaves no menu on the bar after END.
#include <gtest/gtest.h>

#include "app/menus/headless_menu_bar.h"
#include "app/runs/tests/run_test_support.h"
#include "interpreter/instructions/user_dialogs.h"

namespace quob::app::runs {
namespace {

using testing::NoticeCounter;
using testing::WindowRunTest;

TEST_F(WindowRunTest, AProgramMenuPausesUntilAChoiceAndGoesAfterEnd) {
  RecordedBar bar;
  ProgramMenuTable table(bar);
  InstallProgramMenuHooks(&table);
  QUOBTextDocument* window = NewWindow(
      "usermenu(action=define,title=\"Pick\",id=5) 11>>\"One\" 12 13>>\"Three\"\n"
      "usermenu\n"
      "display \"chose\" %menuchoice\n"
      "end(reset)\n");
  NoticeCounter notices;
  window->Select(0, window->TextLength());
  ASSERT_TRUE(window->ExecuteInstructions());
  ASSERT_TRUE(Pump([] { return interp::GetInterpreterState().pause_count > 0; }));
  ASSERT_TRUE(Pump([&] { return window->Mode() == kModePaused; }));
  EXPECT_EQ(notices.paused, 1);
  ASSERT_EQ(bar.menus.size(), 4u);
  EXPECT_EQ(bar.menus[2].items, (std::vector<std::string>{"30001:One", "-", "30003:Three"}));
  EXPECT_FALSE(window->Tools()[kRunStopButton].enabled);  // greyed while paused
  application.HandleCommand(30003);
  ASSERT_TRUE(WaitForRunEnd());
  EXPECT_NE(window->Editor().GetText().find("chose 13"), std::string::npos) << window->Editor().GetText();
  // END resets the interpreter: no program menu remains.
  EXPECT_TRUE(Pump([&] { return bar.menus.size() == 3u; })) << window->Editor().GetText();
  InstallProgramMenuHooks(nullptr);
}

// Closing the paused program's input window ends the pause and the run.
TEST_F(WindowRunTest, ClosingThePausedInputWindowEndsThePause) {
  RecordedBar bar;
  ProgramMenuTable table(bar);
  InstallProgramMenuHooks(&table);
  QUOBTextDocument* window = NewWindow("usermenu(action=define,title=\"Wait\",id=1) 1>>\"Go\"\nusermenu\n");
  window->Select(0, window->TextLength());
  ASSERT_TRUE(window->ExecuteInstructions());
  ASSERT_TRUE(Pump([] { return interp::GetInterpreterState().pause_count > 0; }));
  Close(window);
  EXPECT_TRUE(WaitForRunEnd());
  EXPECT_EQ(interp::GetInterpreterState().pause_count, 0);
  EXPECT_TRUE(Pump([&] { return bar.menus.size() == 3u; }));  // the reset removed the menu
  InstallProgramMenuHooks(nullptr);
}

}  // namespace
}  // namespace quob::app::runs

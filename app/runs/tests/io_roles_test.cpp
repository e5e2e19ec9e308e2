// The input and output roles as windows open, close and are chosen by command, with the
// tags in their titles; Split and Arrange I/O Windows; local edit mode and its tool bar.
#include <gtest/gtest.h>

#include <functional>

#include "app/runs/tests/run_test_support.h"
#include "framework/headless_window_system.h"
#include "runtime/settings/settings_table.h"

namespace quob::app::runs {
namespace {

using testing::WindowRunTest;

std::string Tag(QUOBTextDocument* window) {
  const std::string title = window->DisplayTitle();
  const auto brace = title.find('{');
  return brace == std::string::npos ? "-" : title.substr(brace + 1, title.size() - brace - 2);
}

TEST_F(WindowRunTest, RolesFollowTheWindowsThatOpenAndClose) {
  QUOBTextDocument* a = NewWindow();
  QUOBTextDocument* b = nullptr;
  QUOBTextDocument* c = nullptr;
  const struct {
    const char* step;
    std::function<void()> act;
    const char* a_tag;
    const char* b_tag;  // "" when the window is not open
  } steps[] = {
      {"the first window takes both roles", [] {}, "io", ""},
      {"a second window takes none", [&] { b = NewWindow(); }, "io", "-"},
      {"Use for Output on the second",
       [&] {
         GetRunWindows().active_text_window = b;
         UseForOutput();
       },
       "i", "o"},
      {"closing the output window gives the input window both",
       [&] {
         Close(b);
         b = nullptr;
       },
       "io", ""},
      {"closing the input window leaves no input window",
       [&] {
         c = NewWindow();
         GetRunWindows().active_text_window = c;
         UseForOutput();
         Close(a);
         a = nullptr;
       },
       "", ""},
  };
  for (const auto& s : steps) {
    s.act();
    if (a != nullptr) {
      EXPECT_EQ(Tag(a), s.a_tag) << s.step;
    }
    if (b != nullptr) {
      EXPECT_EQ(Tag(b), s.b_tag) << s.step;
    }
  }
  // No input window: Enter in the output window edits the text and runs nothing.
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Tag(c), "o");
  EXPECT_FALSE(c->OnKey(13, false));
  EXPECT_FALSE(RunPending());
  // A window opened now becomes the input window, beside the output window.
  QUOBTextDocument* d = NewWindow();
  EXPECT_EQ(Tag(d), "i");
  GetRunWindows().active_text_window = c;
  UseForInput();
  EXPECT_EQ(Tag(c), "io");
  EXPECT_EQ(Tag(d), "-");
}

TEST_F(WindowRunTest, SplitPutsANewOutputWindowBesideAndArrangeBelow) {
  auto& windows = static_cast<framework::HeadlessWindowSystem&>(application.Windows());
  windows.client = {0, 0, 400, 300};
  QUOBTextDocument* input = NewWindow();
  SplitIOWindows();
  QUOBTextDocument* output = GetRunWindows().output_window;
  ASSERT_NE(output, input);
  EXPECT_EQ(Tag(input), "i");
  EXPECT_EQ(Tag(output), "o");
  ASSERT_GE(windows.placed.size(), 2u);
  const auto& beside = windows.placed.back();
  EXPECT_EQ(beside.first, output);
  EXPECT_GT(beside.second.left, 100);  // the right-hand cell
  EXPECT_LT(beside.second.top, 100);
  ArrangeIOWindows();
  EXPECT_EQ(GetRunWindows().output_window, output);  // no further window
  const auto& below = windows.placed.back();
  EXPECT_LT(below.second.left, 100);
  EXPECT_GT(below.second.top, 100);  // the lower cell
}

TEST_F(WindowRunTest, TheStartOpensTheWindowsTheSettingsAskFor) {
  runtime::Settings().new_output = 1;
  runtime::Settings().new_wind = 1;
  OpenStartWindows();
  ASSERT_EQ(GetRunWindows().alive.size(), 2u);
  QUOBTextDocument* output = GetRunWindows().alive[0];
  QUOBTextDocument* input = GetRunWindows().alive[1];
  EXPECT_EQ(Tag(output), "o");
  EXPECT_EQ(Tag(input), "i");
  EXPECT_EQ(GetRunWindows().input_window, input);
  runtime::Settings().new_output = 0;
}

TEST_F(WindowRunTest, LocalEditModeGreysRunAndClearMemory) {
  QUOBTextDocument* window = NewWindow("display 1\n");
  EXPECT_STREQ(window->Tools().Tip(kReadyModeButton), "Switch to Local Edit Mode");
  ASSERT_TRUE(window->OnKey(12, true));  // Ctrl+L
  EXPECT_FALSE(window->Ready());
  EXPECT_FALSE(window->Tools()[kRunStopButton].enabled);
  EXPECT_FALSE(window->Tools()[kClearMemoryButton].enabled);
  EXPECT_STREQ(window->Tools().Tip(kReadyModeButton), "Switch to Ready Mode");
  EXPECT_FALSE(window->OnKey(13, false));  // Enter edits the text
  EXPECT_FALSE(RunPending());
  window->DoWindowToolCommand(kReadyModeButton);
  EXPECT_TRUE(window->Tools()[kRunStopButton].enabled);
  EXPECT_TRUE(window->Tools()[kClearMemoryButton].enabled);
}

}  // namespace
}  // namespace quob::app::runs

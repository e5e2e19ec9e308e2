// The window device: headless output and input, the stop-read flag and reading submitted lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/units/unit.h"
#include "runtime/units/unit_source.h"
#include "runtime/units/window_device.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::runtime {
namespace {

using WindowDeviceTest = testing_support::UnitsTest;

// The screen and keyboard units are tested first without a window, where output goes to standard
// output and input is at its end at once. Later tests put a fake window behind the hooks: the run
// state says which of its lines were submitted, the keyboard delivers them one character at a
// time, and output is appended to the fake. The hooks and the run state are shared, so the fixture
// sets them up afresh for each test.
TEST_F(WindowDeviceTest, HeadlessScreenWritesToStandardOutput) {
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(ScreenUnit()->device->WriteText(kTextPiece, "to the screen\n"));
  // A page eject adds nothing to the output here: the captured text is the first piece alone.
  EXPECT_TRUE(ScreenUnit()->device->WriteText(kTextEject, ""));
  // Text may still wait in the stdio buffer, so it is flushed before the capture is read.
  std::fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "to the screen\n");
  UnitFileSpec location;
  // The screen has no file behind it, so no location is given.
  EXPECT_FALSE(ScreenUnit()->device->GetFileSpec(&location));
}

TEST_F(WindowDeviceTest, HeadlessKeyboardIsAtItsEndAtOnce) {
  UnitSource source(KeyboardUnit());
  EXPECT_EQ(source.ReadChar(), -1);
  EXPECT_TRUE(KeyboardUnit()->at_end);
}

TEST_F(WindowDeviceTest, StopReadGivesMinusThreeOnce) {
  GetRunState().stop_read = true;
  // The read that reports -3 also clears the flag. The next read then finds the ordinary end, -1.
  EXPECT_EQ(KeyboardUnit()->device->GetChar(true), -3);
  EXPECT_FALSE(GetRunState().stop_read);
  EXPECT_EQ(KeyboardUnit()->device->GetChar(true), -1);
}

// A fake program window: its lines, and what the device asked of it.
struct FakeWindow {
  std::vector<std::string> lines;
  int end_of_run_calls = 0;
  std::string appended;
};
// The fake hooks are plain functions and ignore the window pointer they are given, so they reach
// the current fake through this global.
FakeWindow* g_window = nullptr;

std::int64_t FakeGetLine(void*, std::int64_t position, std::string& out) {
  out = g_window->lines[static_cast<std::size_t>(position)];
  return position + 1;
}
std::int64_t FakeNoteLine(void*, std::int64_t position) { return 100 + position; }
void FakeEndOfRun(void*, void*) { ++g_window->end_of_run_calls; }
void FakeAppend(void*, const char* text) { g_window->appended += text; }

class SubmittedLinesTest : public WindowDeviceTest {
 protected:
  void SetUp() override {
    WindowDeviceTest::SetUp();
    window_.lines = {"a = 1", "print a"};
    g_window = &window_;
    WindowDeviceHooks& hooks = GetWindowDeviceHooks();
    hooks.get_line_text = FakeGetLine;
    hooks.note_line = FakeNoteLine;
    hooks.end_of_run = FakeEndOfRun;
    hooks.append_output = FakeAppend;
    GetInterpreterWindowGlobals().window_read = &window_;
    QUOBApplRunState& run = GetRunState();
    run.next_position = 0;
    // The end is exclusive: positions 0 and 1 are read, and reaching 2 ends the run.
    run.end_position = 2;
    run.running = true;
    run.run_pending = true;
  }
  FakeWindow window_;
};

TEST_F(SubmittedLinesTest, LinesAreDeliveredThenTheRunEnds) {
  UNIT* keyboard = KeyboardUnit();
  std::string got;
  // The bound stops the test if the end never comes. The expected text needs 6 + 8 = 14 characters
  // and one more read for the end.
  for (int i = 0; i < 100; ++i) {
    int c = keyboard->device->GetChar(false);
    if (c == -1) break;
    got += static_cast<char>(c);
    // This picks out the newline of the first line, where 6 characters have been collected. At the
    // second newline there are 14.
    if (c == 10 && got.size() < 8) {
      EXPECT_EQ(keyboard->line, 100);
    }
  }
  EXPECT_EQ(got, "a = 1\nprint a\n");
  EXPECT_EQ(keyboard->line, 101);
  EXPECT_EQ(window_.end_of_run_calls, 1);
  EXPECT_FALSE(GetRunState().running);
  EXPECT_FALSE(GetRunState().run_pending);
}

TEST_F(SubmittedLinesTest, InputResetDropsTheRestOfTheRun) {
  UNITDEVICE* device = KeyboardUnit()->device;
  EXPECT_EQ(device->GetChar(true), 'a');
  // The reset arrives in the middle of the first line, after its first character was read.
  GetInterpreterWindowGlobals().input_reset = true;
  EXPECT_EQ(device->GetChar(false), 10);  // the line in progress is cut at the cursor
  EXPECT_TRUE(GetInterpreterWindowGlobals().reset_notice);
  EXPECT_FALSE(GetInterpreterWindowGlobals().input_reset);
  // The second line is dropped altogether, and the run still ends through the hook once.
  EXPECT_EQ(device->GetChar(true), -1);
  EXPECT_EQ(window_.end_of_run_calls, 1);
}

TEST_F(SubmittedLinesTest, OutputGoesToTheRunsOutputWindow) {
  GetInterpreterWindowGlobals().output_window = &window_;
  EXPECT_TRUE(ScreenUnit()->device->WriteText(kTextPiece, "x = 2\n"));
  EXPECT_EQ(window_.appended, "x = 2\n");
  // Without an output window the run's output is dropped, not printed.
  GetInterpreterWindowGlobals().output_window = nullptr;
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(ScreenUnit()->device->WriteText(kTextPiece, "dropped\n"));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// A line longer than the room kept ready is delivered whole, never cut short.
TEST_F(SubmittedLinesTest, ALongLineIsDeliveredWhole) {
  // The line has 13 + 700 + 2 = 715 characters. Its last two matter: cut short, it would still be
  // a valid statement but would give 1 instead of 3.
  const std::string long_line = "compute x = 1" + std::string(700, ' ') + "+2";
  window_.lines = {long_line};
  // One line is stored now, so the end moves from 2 to 1 and no line beyond it is fetched.
  GetRunState().end_position = 1;
  std::string got;
  for (int c = 0; (c = KeyboardUnit()->device->GetChar(false)) != 10;) got += static_cast<char>(c);
  EXPECT_EQ(got, long_line);
}

// A window's unit whose window went writes nowhere, even with a run output window.
TEST_F(SubmittedLinesTest, AnUnboundWindowDeviceWritesNowhere) {
  FakeWindow other;
  GetInterpreterWindowGlobals().output_window = &window_;
  WINDOWDEVICE device(0);
  device.BindWindow(&other);
  // The device has had a window and lost it, which must not send its text to the run's output
  // window. The write below still reports success.
  device.Unbind();
  EXPECT_TRUE(device.WriteText(kTextPiece, "lost\n"));
  EXPECT_EQ(window_.appended, "");
}

}  // namespace
}  // namespace quob::runtime

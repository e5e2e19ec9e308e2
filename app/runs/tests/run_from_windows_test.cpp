// Runs from program windows on the real interpreter thread: selections, single lines and
// their undo steps, Enter while a run is pending, scratch windows, long lines, Stop, and
// Clear Memory.
#include <gtest/gtest.h>
#include <chrono>

#include "app/editor/tests/editor_test_support.h"
#include "app/runs/scratch_document.h"
#include "app/runs/tests/run_test_support.h"
#include "language/symbol_table.h"
#include "runtime/units/unit.h"
#include "runtime/units/standard_units.h"

namespace quob::app::runs {
namespace {

using testing::NoticeCounter;
using testing::WindowRunTest;

double RealVariable(const char* name) {
  language::SymbolEntry entry;
  if (language::GlobalSymbols().Find(name, &entry) == nullptr || entry.value.object == nullptr) return -1;
  if (entry.type == 1) return static_cast<double>(*static_cast<std::int64_t*>(entry.value.object));
  return *static_cast<double*>(entry.value.object);
}

TEST_F(WindowRunTest, ThreeSelectedLinesRunOnceEachAndTheRunEndsOnce) {
  QUOBTextDocument* window = NewWindow("display \"one\"\ndisplay \"two\"\ndisplay \"three\"\nlast\n");
  EXPECT_EQ(window->DisplayTitle(), "noname00.txt{io}");
  NoticeCounter notices;
  const editor::Position end = window->LineStart(window->NextLineStart(window->NextLineStart(window->NextLineStart(0))));
  ASSERT_TRUE(RunSelection(window, 0, end));
  EXPECT_EQ(notices.ended, 1);
  EXPECT_EQ(window->Editor().GetText(),
            "display \"one\"\ndisplay \"two\"\ndisplay \"three\"\none\ntwo\nthree\nlast\n");
  EXPECT_EQ(window->Mode(), kModeReady);
}

TEST_F(WindowRunTest, EnterOnTheLastLineAddsALineEndAndOneTypingAndOneOutputStep) {
  QUOBTextDocument* window = NewWindow();
  editor::testing::Type(*window, "display 5*7");
  ASSERT_TRUE(window->OnKey(13, true));  // the key-down event is consumed, nothing runs yet
  EXPECT_FALSE(RunPending());
  ASSERT_TRUE(window->OnKey(13, false));
  ASSERT_TRUE(WaitForRunEnd());
  const std::string text = window->Editor().GetText();
  EXPECT_EQ(text.substr(0, 12), "display 5*7\n");
  EXPECT_NE(text.find("35"), std::string::npos);
  std::string label;
  ASSERT_TRUE(window->UndoText(label));
  EXPECT_EQ(label, "Output");
  window->Undo();
  EXPECT_EQ(window->Editor().GetText(), "display 5*7\n");
  ASSERT_TRUE(window->UndoText(label));
  EXPECT_EQ(label, "Typing");
}

TEST_F(WindowRunTest, InAScratchWindowTheOutputLandsRightBelowTheLine) {
  QUOBTextDocument* input = NewWindow();
  QUOBScratchDocument* scratch = CreateScratchWindow(std::make_unique<editor::MemoryEditor>());
  ASSERT_NE(scratch, nullptr);
  EXPECT_EQ(scratch->DisplayTitle(), "scratch.01");  // no role marker
  scratch->Editor().SetText("display \"here\"\nfollowing line\n");
  scratch->SetCaret(3);
  ASSERT_TRUE(scratch->ExecuteInstructions());
  ASSERT_TRUE(WaitForRunEnd());
  EXPECT_EQ(scratch->Editor().GetText(), "display \"here\"\nhere\nfollowing line\n");
  EXPECT_EQ(input->Editor().GetText(), "");
}

TEST_F(WindowRunTest, ALineLongerThanTheBufferRunsWhole) {
  std::string line = "compute longline = 1";
  while (line.size() < 600) line += "+1";
  QUOBTextDocument* window = NewWindow(line + "\n");
  window->SetCaret(0);
  ASSERT_TRUE(window->ExecuteInstructions());
  ASSERT_TRUE(WaitForRunEnd());
  EXPECT_EQ(RealVariable("LONGLINE"), 1.0 + static_cast<double>((line.size() - 20) / 2));
}

// Stop during a loop ends it with error 1 at its next yield; Enter meanwhile only beeps,
// and the pending run is not disturbed.
TEST_F(WindowRunTest, StopEndsALongLoopAndEnterMeanwhileOnlyBeeps) {
  QUOBTextDocument* window = NewWindow("do i=1,1000000000\ncompute passes=i\nend do\ndisplay \"after\"\n");
  const editor::Position loop_end = window->NextLineStart(window->NextLineStart(window->NextLineStart(0)));
  window->Select(0, loop_end);
  ASSERT_TRUE(window->ExecuteInstructions());
  // The loop's variable is read only after the run: the interpreter thread writes it meanwhile.
  const auto running_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  Pump([&] { return std::chrono::steady_clock::now() >= running_until; });
  ASSERT_TRUE(RunPending());
  EXPECT_TRUE(window->Tools()[kRunStopButton].alternate);  // "Stop"
  EXPECT_STREQ(window->Tools().Tip(kRunStopButton), "Stop");
  EXPECT_TRUE(window->ExecuteInstructions());
  EXPECT_EQ(GetRunWindows().beeps, 1);
  ASSERT_TRUE(window->DoWindowToolCommand(kRunStopButton));
  ASSERT_TRUE(WaitForRunEnd());
  const double stopped_at = RealVariable("PASSES");
  EXPECT_GT(stopped_at, 10);
  EXPECT_LT(stopped_at, 1e9);
  EXPECT_EQ(window->Editor().GetText().find("after\n"), std::string::npos);
  EXPECT_EQ(RealVariable("PASSES"), stopped_at);  // no further pass
  EXPECT_FALSE(window->Tools()[kRunStopButton].alternate);
}

TEST_F(WindowRunTest, ClearMemoryFreesTheVariablesOnTheInterpreterThread) {
  QUOBTextDocument* window = NewWindow("compute kept = 4\n");
  window->SetCaret(0);
  ASSERT_TRUE(window->ExecuteInstructions() && WaitForRunEnd());
  ASSERT_EQ(RealVariable("KEPT"), 4.0);
  ClearMemory();
  ASSERT_TRUE(Pump([] { return !runtime::GetRunState().reset_requested.load(); }));
  EXPECT_EQ(RealVariable("KEPT"), -1);
}

// A scratch window's unit outlives the window: a write after the window closed goes
// nowhere and reaches no freed window.
TEST_F(WindowRunTest, AWriteToAClosedScratchWindowsUnitGoesNowhere) {
  NewWindow();
  QUOBScratchDocument* scratch = CreateScratchWindow(std::make_unique<editor::MemoryEditor>());
  runtime::UNIT* unit = runtime::FindUnit(runtime::GetUnitTable(), "scratch.01", runtime::kFindWithFile);
  if (unit == nullptr) unit = runtime::FindUnit(runtime::GetUnitTable(), "scratch.01", runtime::kFindOrCreate);
  ASSERT_NE(unit, nullptr);
  EXPECT_TRUE(unit->device->WriteText(runtime::kTextPiece, "first\n"));
  GetRunOutputChannel().Flush();
  Pump([] { return true; });
  EXPECT_EQ(scratch->Editor().GetText(), "first\n");
  Close(scratch);
  EXPECT_TRUE(unit->device->WriteText(runtime::kTextPiece, "second\n"));
  GetRunOutputChannel().Flush();
  EXPECT_EQ(GetRunWindows().input_window->Editor().GetText(), "");
}

}  // namespace
}  // namespace quob::app::runs

namespace quob::app::runs {
namespace {

// A captured outside command runs on the interpreter thread while this thread answers;
// Stop ends the child and the run with error 1, and the next line never runs.
using testing::WindowRunTest;

TEST_F(WindowRunTest, StopEndsACapturedOutsideCommand) {
  QUOBTextDocument* window = NewWindow("os(wait) \"sleep 30\"\ndisplay \"after\"\n");
  window->Select(0, window->TextLength());
  ASSERT_TRUE(window->ExecuteInstructions());
  int answered = 0;
  ASSERT_TRUE(Pump([&] { return ++answered > 200; }));  // the windows stay live meanwhile
  EXPECT_TRUE(RunPending());
  window->DoWindowToolCommand(kRunStopButton);
  ASSERT_TRUE(WaitForRunEnd());  // long before the 30 seconds of the child
  EXPECT_EQ(window->Editor().GetText().find("after\n"), std::string::npos) << window->Editor().GetText();
}

}  // namespace
}  // namespace quob::app::runs

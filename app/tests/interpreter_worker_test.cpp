// The interpreter's own thread: files handed to it in batch-from-menu mode, a program
// that pauses for its menu and is answered from this (the user-interface) thread, a long
// loop stopped cooperatively, and a fresh thread for every pass of the mode loop.
#include "app/interpreter_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/batch_run.h"
#include "app/menus/program_menu_command.h"
#include "app/quob_application.h"
#include "app/tests/app_test_support.h"
#include "interpreter/instructions/user_dialogs.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/run_loop.h"
#include "runtime/application_hooks.h"
#include "runtime/units/window_device.h"
#include "testing/wait_for.h"

namespace quob::app {
namespace {

using namespace std::chrono_literals;
using app_testing::TempFolder;

// Waits at most ten seconds for the condition.
using test_support::WaitFor;

class Worker : public ::testing::Test {
 protected:
  void SetUp() override {
    application.StartUp(folder.File("quob.conf"));
  }
  void TearDown() override {
    worker.Stop();
    interp::GetUserDialogHooks().menu_run = nullptr;
    runtime::GetRunState().uses_worker_thread = false;
  }
  TempFolder folder;
  QUOBAppl application{QUOB_BIN_DIR "/quob"};
  InterpreterWorker worker{&RunProgramFile, &interp::InterpreterLoop};
};

// The desktop's program menu pauses the program until a choice arrives.
void PauseForMenu(const interp::OptionRecord*) { ++interp::GetInterpreterState().pause_count; }

TEST_F(Worker, AProgramPausedOnItsMenuIsAnsweredWhileItRunsOnTheThread) {
  interp::GetUserDialogHooks().menu_run = &PauseForMenu;
  folder.Write("menu.qpf",
               "usermenu(action=define,title=\"Tools\") 1>>\"First\" 2>>\"Second\"\n"
               "usermenu\n"
               "display \"chosen\" %menuchoice\n");
  GetProgramMenuKeys().Record(0, 2, 2);  // what the menu recorded for "Second"
  ASSERT_TRUE(worker.Start(/*interactive=*/false));
  ASSERT_TRUE(worker.Submit(folder.File("menu.qpf")));
  ASSERT_TRUE(WaitFor([] { return interp::GetInterpreterState().pause_count.load() > 0; }));
  EXPECT_EQ(worker.Finished(), 0u);  // it waits for the user, and this thread is free
  DoProgramMenuCommand(30003);       // menu 0, item 2
  ASSERT_TRUE(WaitFor([this] { return worker.Finished() == 1; }));
  EXPECT_NE(folder.Read("menu.out").find("chosen 2"), std::string::npos) << folder.Read("menu.out");
  GetProgramMenuKeys().Clear(0);
}

// A stop request (the Stop button, an error raised on another thread) ends the running
// program with error 1 at its next yield; the thread goes on with the next file.
TEST_F(Worker, AStopRequestEndsTheRunningProgramWithErrorOne) {
  folder.Write("long.qpf", "do i=1,2000000000\n  compute x = i\nend do\ndisplay \"not reached\"\n");
  folder.Write("next.qpf", "display \"handed after\"\n");
  ASSERT_TRUE(worker.Start(false));
  ASSERT_TRUE(worker.Submit(folder.File("long.qpf")));
  ASSERT_TRUE(worker.Submit(folder.File("next.qpf")));
  ASSERT_TRUE(WaitFor([this] { return worker.Busy(); }));
  std::this_thread::sleep_for(100ms);
  ASSERT_EQ(worker.Finished(), 0u);  // still in its loop
  worker.Thread()->RequestCancel();
  ASSERT_TRUE(WaitFor([this] { return worker.Finished() == 2; }));
  const std::string out = folder.Read("long.out");
  EXPECT_EQ(out.find("not reached"), std::string::npos);
  EXPECT_NE(folder.Read("next.out").find("handed after"), std::string::npos);
}

// Stopping the thread (the mode switch, the end of the desktop) ends the file being run
// and drops those still handed.
TEST_F(Worker, StopEndsTheRunAndJoins) {
  folder.Write("long.qpf", "do i=1,2000000000\n  compute x = i\nend do\ndisplay \"not reached\"\n");
  folder.Write("next.qpf", "display \"handed after\"\n");
  ASSERT_TRUE(worker.Start(false));
  ASSERT_TRUE(worker.Submit(folder.File("long.qpf")));
  ASSERT_TRUE(worker.Submit(folder.File("next.qpf")));
  ASSERT_TRUE(WaitFor([this] { return worker.Busy(); }));
  std::this_thread::sleep_for(100ms);
  ASSERT_EQ(worker.Finished(), 0u);
  worker.Stop();
  EXPECT_EQ(worker.Thread(), nullptr);
  EXPECT_EQ(folder.Read("long.out").find("not reached"), std::string::npos);
  EXPECT_FALSE(folder.Exists("next.out"));
  EXPECT_FALSE(worker.Submit(folder.File("next.qpf")));
}

std::atomic<int> g_loop_passes{0};

// Stands in for the interactive loop: yields until it is told to leave.
void YieldingLoop() {
  ++g_loop_passes;
  while (!interp::GetInterpreterState().quit) {
    runtime::PumpMessages(0);
    std::this_thread::sleep_for(1ms);
  }
}

TEST_F(Worker, EveryPassOfTheModeLoopGetsAFreshThread) {
  InterpreterWorker interactive{&RunProgramFile, &YieldingLoop};
  ASSERT_TRUE(interactive.Start(true));
  runtime::EThread* first = interactive.Thread();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(interactive.Submit(folder.File("x.qpf")));  // interactive runs read the windows
  ASSERT_TRUE(WaitFor([] { return g_loop_passes.load() == 1; }));
  ASSERT_TRUE(interactive.Start(false));  // "&Batch Mode": the first thread has ended
  EXPECT_FALSE(interactive.Interactive());
  ASSERT_TRUE(interactive.Start(true));   // and back: a new thread runs the loop again
  ASSERT_TRUE(WaitFor([] { return g_loop_passes.load() == 2; }));
  EXPECT_TRUE(interactive.Interactive());
  // The stop request that ended the last thread does not stop the new one.
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(interactive.Thread()->CancelSet());
  EXPECT_FALSE(interactive.Thread()->Finished());
  interactive.Stop();
}

// Work handed in batch-from-menu mode (a project's run) runs on the thread; an interactive
// thread reads the program windows and takes none.
TEST_F(Worker, HandedWorkRunsOnTheThreadInBatchModeOnly) {
  std::atomic<std::thread::id> ran_on{};
  EXPECT_FALSE(worker.SubmitWork([] {}));  // no thread yet
  ASSERT_TRUE(worker.Start(false));
  ASSERT_TRUE(worker.SubmitWork([&ran_on] { ran_on = std::this_thread::get_id(); }));
  ASSERT_TRUE(WaitFor([this] { return worker.Finished() == 1; }));
  EXPECT_NE(ran_on.load(), std::thread::id{});
  EXPECT_NE(ran_on.load(), std::this_thread::get_id());
  InterpreterWorker interactive{&RunProgramFile, +[] {
                                   while (!interp::GetInterpreterState().quit) std::this_thread::sleep_for(1ms);
                                 }};
  ASSERT_TRUE(interactive.Start(true));
  EXPECT_FALSE(interactive.SubmitWork([] {}));
  interactive.Stop();
}

}  // namespace
}  // namespace quob::app

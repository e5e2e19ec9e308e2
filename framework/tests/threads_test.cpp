// Worker threads: their yield, stop requests, priority, cross-thread requests and timers,
// and threads that do not stop. Clean under ThreadSanitizer (QUOB_TSAN).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "framework/application.h"
#include "framework/headless_window_system.h"
#include "framework/timer.h"
#include "framework/ui_request.h"
#include "platform/thread_priority.h"
#include "runtime/application_hooks.h"

namespace quob::framework {
namespace {

using runtime::EThread;
using runtime::EThreadManager;

class Threads : public ::testing::Test {
 protected:
  void SetUp() override { app_.SetWindowSystem(&windows_); }
  void TearDown() override { app_.SetWindowSystem(nullptr); }
  // Yields on the user-interface thread until the flag is set.
  void PumpUntil(const std::atomic<bool>& flag) {
    while (!flag.load()) {
      runtime::PumpMessages(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  EApplication& app_ = *EApplication::Current();
  HeadlessWindowSystem windows_;
};

std::atomic<bool> g_done{false};
std::atomic<int> g_result{0};

TEST_F(Threads, CountingYieldsDispatchOnTheFiveHundredth) {
  std::atomic<int> ran{0};
  EApplication::ResetYieldCounter();
  SendUiRequest({[&] { ran.fetch_add(1); }, UiRequestMode::kPosted});
  for (int i = 0; i < 499; ++i) runtime::PumpMessages(0);
  EXPECT_EQ(ran.load(), 0);
  runtime::PumpMessages(0);
  EXPECT_EQ(ran.load(), 1);
  for (int i = 0; i < 500; ++i) runtime::PumpMessages(0);
  EXPECT_EQ(ran.load(), 1);  // dispatched nothing new, once more
}

// A worker's yield never dispatches; a stop request becomes error 1 and is cleared.
TEST_F(Threads, WorkerYieldTurnsItsStopIntoError1) {
  g_done = false;
  g_result = -1;
  EThread* worker = EThreadManager::StartThread([] {
    while (!EThreadManager::CallingThread()->CancelSet()) std::this_thread::yield();
    try {
      runtime::PumpMessages(1);
    } catch (int number) {
      g_result = number * 10 + (EThreadManager::CallingThread()->CancelSet() ? 1 : 0);
    }
    g_done = true;
  });
  ASSERT_NE(worker, nullptr);
  const auto rounds = app_.DispatchRounds();
  worker->Resume();
  worker->RequestCancel();
  worker->Join();
  EXPECT_TRUE(g_done.load());
  EXPECT_EQ(g_result.load(), 10);
  EXPECT_EQ(app_.DispatchRounds(), rounds);
}

// A blocking request runs on the user-interface thread while the worker waits; one that
// raises an error shows it and the worker goes on.
TEST_F(Threads, BlockingRequestsRunOnTheUserInterfaceThread) {
  static std::thread::id ui;
  static std::atomic<bool> on_ui{false};
  static std::atomic<int> after{0};
  ui = std::this_thread::get_id();
  g_done = false;
  EThread* worker = EThreadManager::StartThread([] {
    SendUiRequest({[] { on_ui = std::this_thread::get_id() == ui; }});
    SendUiRequest({[] { throw 4820; }});
    after = 1;
    g_done = true;
  });
  ASSERT_NE(worker, nullptr);
  worker->Resume();
  PumpUntil(g_done);
  worker->Join();
  EXPECT_TRUE(on_ui.load());
  EXPECT_EQ(after.load(), 1);
}

struct CountingTimer : ETimer {
  void Fired(std::uint64_t) override {
    on_ui = std::this_thread::get_id() == ui;
    fired.fetch_add(1);
    if (fired.load() == 2) throw 4820;  // an error in a timer does not end the loop
  }
  std::thread::id ui = std::this_thread::get_id();
  std::atomic<bool> on_ui{false};
  std::atomic<int> fired{0};
};

TEST_F(Threads, AWorkersTimerFiresOnTheUserInterfaceThread) {
  static CountingTimer* timer;
  CountingTimer t;
  timer = &t;
  EThread* worker = EThreadManager::StartThread([] { timer->Start(10); });
  ASSERT_NE(worker, nullptr);
  worker->Resume();
  worker->Join();
  const std::size_t listed = ETimer::ListSize();
  runtime::PumpMessages(1);  // the posted start request
  EXPECT_EQ(ETimer::ListSize(), listed + 1);
  ASSERT_NE(t.timer_id.load(), 0u);
  windows_.AdvanceClock(35);
  EXPECT_EQ(t.fired.load(), 3);
  EXPECT_TRUE(t.on_ui.load());
  EXPECT_FALSE(ETimer::Dispatch(t.timer_id.load() + 1000, 0));  // an unknown id is ignored
  windows_.FireTimer(t.timer_id.load() + 1000);
  EXPECT_EQ(t.fired.load(), 3);
}

int NiceOfTask(std::uint64_t tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  for (int k = 3; k <= 19; ++k) fields >> field;  // field 19 is the nice value
  return std::stoi(field);
}

TEST_F(Threads, AStartedThreadRunsOneStepAboveItsStarter) {
  static std::atomic<std::uint64_t> tid{0};
  static std::atomic<int> nice{100};
  EThread* worker = EThreadManager::StartThread([] {
    tid = platform::KernelThreadId();
    nice = NiceOfTask(tid);
  });
  ASSERT_NE(worker, nullptr);
  worker->Resume();
  worker->Join();
  const int starter = NiceOfTask(platform::KernelThreadId());
  std::atomic<bool> allowed{false};
  std::thread([&] { allowed = platform::SetCurrentThreadNice(platform::CurrentThreadNice() - 1); }).join();
  // Where the raise is refused the thread still ran, at its starter's priority.
  EXPECT_EQ(nice.load(), allowed ? starter - 1 : starter);
}

// A worker that ignores its stop request is named at shutdown and the process still ends.
TEST(ThreadsDeathTest, AThreadThatIgnoresItsStopIsNamedAndTheProcessEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        EThread* stubborn = EThreadManager::StartThread([] {
          for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        stubborn->Resume();
        const int running = EThreadManager::StopStartedThreads(std::chrono::milliseconds(50));
        std::exit(running == 1 ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "thread [0-9]+ did not stop when asked");
}

TEST_F(Threads, AThreadStoppedBeforeItsResumeNeverRunsItsWork) {
  static std::atomic<bool> ran{false};
  EThread* idle = EThreadManager::StartThread([] { ran = true; });
  ASSERT_NE(idle, nullptr);
  EXPECT_TRUE(idle->Terminate(std::chrono::milliseconds(5000)));
  EXPECT_FALSE(ran.load());
}

TEST_F(Threads, StopStartedThreadsJoinsThoseThatStop) {
  EThread* polite = EThreadManager::StartThread([] {
    try {
      for (;;) {
        runtime::PumpMessages(0);
        std::this_thread::yield();
      }
    } catch (int) {
    }
  });
  ASSERT_NE(polite, nullptr);
  polite->Resume();
  EXPECT_EQ(EThreadManager::StopStartedThreads(std::chrono::milliseconds(5000)), 0);
  EXPECT_TRUE(polite->Finished());
}

}  // namespace
}  // namespace quob::framework

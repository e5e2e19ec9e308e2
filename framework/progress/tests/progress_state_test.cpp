// The progress model on a virtual clock with a recording sink: positions, nesting, ranges,
// the time remaining, the throttle and the closing; then the whole box through the
// runtime's hooks from a worker, with Cancel pressed while the worker is inside its calls.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/application.h"
#include "framework/progress/headless_progress_view.h"
#include "framework/progress/progress_box.h"
#include "framework/progress/progress_clock.h"
#include "framework/progress/progress_state.h"
#include "runtime/progress_hooks.h"
#include "runtime/thread_manager.h"

namespace quob::framework::progress {
namespace {

// Time stands still until a test adds to now, so elapsed seconds are exact and no test has to
// sleep.
struct VirtualClock : ProgressClock {
  std::int64_t NowSeconds() override { return now; }
  std::int64_t now = 1000;
};

// Keeps the latest value of each kind and counts opens, closes and bar updates. The state argument
// is ignored, so one sink can serve just one state at a time.
struct RecordingSink : ProgressSink {
  void Open(ProgressState&, const std::string& t) override {
    ++opens;
    text = t;
  }
  void SetText(ProgressState&, const std::string& t) override { text = t; }
  void ShowBar(ProgressState&) override { bar_shown = true; }
  void SetBar(ProgressState&, int p) override {
    bar = p;
    ++bar_updates;
  }
  void SetPercent(ProgressState&, const std::string& t) override { percent = t; }
  void SetTime(ProgressState&, const std::string& t) override { time = t; }
  void Marquee(ProgressState&, bool on) override { marquee = on; }
  void Close(ProgressState&) override { ++closes; }
  std::string text, percent, time;
  bool bar_shown = false, marquee = false;
  // The bar starts at -1, outside the range 0 to 32767, so that a position of 0 that was sent
  // differs from none at all.
  int bar = -1, opens = 0, closes = 0;
  long bar_updates = 0;
};

// The clock is installed through a global setter. The members exist before the constructor body
// runs and outlive the destructor body, so the installed pointer is valid as long as it is set.
// The state holds a reference to the sink and is therefore declared after it.
struct ProgressFixture : ::testing::Test {
  ProgressFixture() { SetProgressClock(&clock); }
  ~ProgressFixture() override { SetProgressClock(nullptr); }
  VirtualClock clock;
  RecordingSink sink;
  ProgressState state{sink, nullptr};
};

TEST_F(ProgressFixture, PositionsOfPlainAndNestedLevels) {
  state.Begin("Sorting");
  EXPECT_EQ(sink.opens, 1);
  EXPECT_EQ(sink.text, "Sorting");
  EXPECT_FALSE(sink.bar_shown);
  state.Range(0, 100);
  EXPECT_TRUE(sink.bar_shown);
  state.Step(50);
  // 32767 × 50 / 100 is 16383.5, and the fraction is dropped.
  EXPECT_EQ(sink.bar, 16383);
  EXPECT_EQ(sink.percent, "50%");
  state.End();
  EXPECT_EQ(sink.closes, 1);
  EXPECT_EQ(state.Level(), -1);
  state.End();  // a further End does nothing
  EXPECT_EQ(sink.closes, 1);
  EXPECT_EQ(state.Level(), -1);

  state.Begin("Outer");
  state.Range(0, 10);
  state.Step(3);
  state.Begin("");
  EXPECT_EQ(sink.text, "Outer");  // an empty text keeps the message
  // The inner range 0 to 4 fills the outer step from 3 to 4, so the inner step 2 stands at 3.5 of
  // 10.
  state.Range(0, 4);
  state.Step(2);
  EXPECT_EQ(sink.bar, 11468);  // 32767 × 3.5 / 10
  EXPECT_EQ(sink.percent, "35%");
  state.Step(99);  // clamped to the end of the inner level: the outer step's end
  // The outer step ends at 4 of 10: 32767 × 0.4 = 13106.8, cut to 13106.
  EXPECT_EQ(sink.bar, 13106);
  state.End();
  // Ending the inner level leaves the outer one and its box open. Close then drops whatever levels
  // remain in one call.
  EXPECT_EQ(state.Level(), 0);
  EXPECT_TRUE(state.BoxOpen());
  state.Close();
  EXPECT_FALSE(state.BoxOpen());
  EXPECT_EQ(state.Level(), -1);
}

TEST_F(ProgressFixture, EmptyAndReversedRangesEndAtTheirEnd) {
  const struct {
    double start, end, step;
    int bar;
  } cases[] = {
      {5, 5, 4.5, 16383},   // as (4, 5)
      {10, 0, 9.5, 16383},  // as (9, 10)
      {4, 5, 4.5, 16383},
      {0, 10, -3, 0},       // clamped below
  };
  // The sink is shared by the rows and could still hold an earlier row's position, so the state's
  // own last position is compared. Close brings the level back to -1; without it the next row's
  // Begin would nest inside this one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    state.Begin("r");
    state.Range(c.start, c.end);
    state.Step(c.step);
    EXPECT_EQ(state.LastBarPosition(), c.bar);
    state.Close();
  }
}

TEST_F(ProgressFixture, PredictsTheTimeRemainingAfterTenSeconds) {
  state.Begin("t");
  // With this range a step value equals its bar position.
  state.Range(0, 32767);
  clock.now += 5;
  state.Step(5000);
  EXPECT_EQ(sink.time, "");  // not in the first ten seconds
  clock.now += 595;
  state.Step(16383);
  // 600 seconds have passed at 16383, so 600 × 16384 / 16383, slightly more than 600, remain. The
  // part of a second counts as a whole one, which gives 601 seconds.
  EXPECT_EQ(sink.time, "Time remaining: 10 minutes and 01 seconds");
  EXPECT_EQ(ProgressState::RemainingText(16383, 5), "Time remaining: 6 seconds");
  // A tenth of the bar took 3600 seconds, so nine tenths need 32400, which is 9 hours. At this
  // length the text names no seconds.
  EXPECT_EQ(ProgressState::RemainingText(3276.7, 3600), "Time remaining: 9 hours and 00 minutes");
}

TEST_F(ProgressFixture, ThrottlesTheBar) {
  state.Begin("many");
  state.Range(0, 1e6);
  for (int i = 0; i <= 1000000; ++i) state.Step(i);
  // The integer division 32767 / 2000 gives 16, so the bar may stop at 32751 while the percentage
  // must still reach 100%.
  EXPECT_GE(sink.bar, 32767 - 32767 / 2000);  // the last small advances are not sent
  EXPECT_EQ(sink.percent, "100%");
  EXPECT_LE(sink.bar_updates, 2001);
  EXPECT_GE(sink.bar_updates, 1900);
}

TEST_F(ProgressFixture, DeepLevelsAreCountedButNotRecorded) {
  state.Begin("deep");
  // Together with the first Begin these make 13 levels, numbered 0 to 12, while records exist for
  // 0 to 9. The level is counted past the records so that each End still pairs with its Begin and
  // only the thirteenth closes the box.
  for (int i = 0; i < 12; ++i) state.Begin("");
  EXPECT_EQ(state.Level(), 12);
  state.Range(0, 1);  // ignored beyond the tenth level
  for (int i = 0; i < 12; ++i) state.End();
  EXPECT_EQ(state.Level(), 0);
  EXPECT_EQ(sink.closes, 0);
  state.MarqueeOn();
  EXPECT_TRUE(sink.marquee);
  state.End();
  EXPECT_EQ(sink.closes, 1);
}

TEST(ProgressBox, TheViewShowsWhatTheWorkerPosted) {
  InstallProgressHooks();
  std::atomic<bool> done{false};
  std::atomic<ProgressState*> worker_state{nullptr};
  HeadlessProgressView seen("");
  std::thread worker([&] {
    runtime::ProgressBegin("Working");
    // The state belongs to the calling thread, so the worker itself has to fetch it and hand its
    // address over.
    worker_state = &CallingProgressState();
    runtime::ProgressRange(0, 10);
    runtime::ProgressStep(3);
    runtime::ProgressBegin("");
    runtime::ProgressRange(0, 4);
    runtime::ProgressStep(2);
    runtime::ProgressText("Almost");
    done = true;
  });
  while (!done.load()) EApplication::Current()->Windows().DispatchPending();
  worker.join();
  // The loop may have seen done after a pass that ended before the worker's last posts; this pass
  // delivers them.
  EApplication::Current()->Windows().DispatchPending();
  ProgressState& state = *worker_state.load();
  auto* view = dynamic_cast<HeadlessProgressView*>(FindProgressView(state));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->bar, state.LastBarPosition());
  EXPECT_EQ(view->bar, 11468);
  EXPECT_EQ(view->percent, "35%");
  EXPECT_EQ(view->text, "Almost");
  EXPECT_TRUE(view->bar_shown);
  // The state's thread is gone; its box is closed on the user-interface thread.
  CloseProgressBox(state);
  EXPECT_EQ(FindProgressView(state), nullptr);
  runtime::ResetProgressHooks();
}

TEST(ProgressBox, CancelStopsTheWorkerWithErrorOne) {
  InstallProgressHooks();
  std::atomic<bool> done{false};
  std::atomic<int> error{0};
  std::atomic<long> calls{0};
  std::atomic<ProgressState*> worker_state{nullptr};
  std::thread worker([&] {
    // Cancel reaches the worker as an int thrown out of a progress call. Uncaught, it would end
    // the whole process.
    try {
      runtime::ProgressBegin("Cancel me");
      worker_state = &CallingProgressState();
      runtime::ProgressRange(0, 100000);
      // Only Cancel ends the loop in time: the steps go round the range again and again.
      for (long i = 0; i < 100000000; ++i) {
        runtime::ProgressStep(static_cast<double>(i % 100000));
        // Counted after the step returns, so more than 1000 calls show the other thread that the
        // worker is well inside its loop.
        calls = i + 1;
      }
      runtime::ProgressEnd();
    } catch (int number) {
      error = number;
      runtime::ProgressEnd();  // after the Cancel: nothing left to close
    }
    done = true;
  });
  bool cancelled = false;
  while (!done.load()) {
    EApplication::Current()->Windows().DispatchPending();
    ProgressState* state = worker_state.load();
    // The pointer stays null until the worker has begun its box, and the flag makes sure Cancel is
    // pressed once.
    if (!cancelled && state != nullptr && calls.load() > 1000) {
      CancelProgressBox(*state);
      cancelled = true;
    }
  }
  worker.join();
  EApplication::Current()->Windows().DispatchPending();
  ASSERT_TRUE(cancelled) << "the worker finished before Cancel";
  EXPECT_EQ(error.load(), 1);
  // A loop that ran to its end would leave exactly 100000000 here.
  EXPECT_LT(calls.load(), 100000000);
  ProgressState& state = *worker_state.load();
  EXPECT_FALSE(state.BoxOpen());
  EXPECT_EQ(state.Level(), -1);
  EXPECT_EQ(FindProgressView(state), nullptr);
  runtime::ResetProgressHooks();
}

}  // namespace
}  // namespace quob::framework::progress

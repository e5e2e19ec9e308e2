// 1,000,000 progress steps on a worker thread with the progress box open (goal: under
// 100 ms), beside the same loop with no box installed; and how many bar updates reach the
// user-interface thread (goal: about 2,000 at most).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "framework/application.h"
#include "framework/progress/progress_box.h"
#include "runtime/progress_hooks.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace quob::framework::progress;
constexpr int kSteps = 1'000'000;

std::atomic<long> g_updates{0};

struct CountingView : ProgressBoxView {
  void SetText(const std::string&) override {}
  void ShowBar() override {}
  void SetBar(int) override { g_updates.fetch_add(1, std::memory_order_relaxed); }
  void SetPercent(const std::string&) override {}
  void SetTime(const std::string&) override {}
  void Marquee(bool) override {}
};

std::unique_ptr<ProgressBoxView> MakeCounting(ProgressState&, const std::string&) {
  return std::make_unique<CountingView>();
}

// Runs the steps on a worker while this thread services the box; the worker's time in ms.
double TimedSteps(quob::framework::EApplication& app) {
  std::atomic<bool> done{false};
  double ms = 0;
  std::thread worker([&] {
    quob::runtime::ProgressBegin("bench");
    quob::runtime::ProgressRange(0, kSteps);
    const auto start = Clock::now();
    for (int i = 1; i <= kSteps; ++i) quob::runtime::ProgressStep(i);
    ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    quob::runtime::ProgressEnd();
    done = true;
  });
  while (!done.load()) app.Windows().DispatchPending();
  worker.join();
  app.Windows().DispatchPending();
  return ms;
}

}  // namespace

int main() {
  quob::framework::EApplication app;
  const double bare = TimedSteps(app);  // no hooks: every call does nothing
  SetProgressViewFactory(&MakeCounting);
  InstallProgressHooks();
  double best = 1e18;
  long updates = 0;
  for (int round = 0; round < 3; ++round) {
    g_updates = 0;
    best = std::min(best, TimedSteps(app));
    updates = g_updates.load();
  }
  std::printf("progress steps: %d on a worker %.1f ms (goal < 100), without a box %.1f ms, ratio %.1f\n", kSteps, best,
              bare, bare > 0 ? best / bare : 0.0);
  std::printf("bar updates reaching the user-interface thread: %ld (goal about 2000 at most)\n", updates);
  return 0;
}

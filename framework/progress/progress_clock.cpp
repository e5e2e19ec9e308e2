// The steady clock in whole seconds, unless a test installs its own.
#include "framework/progress/progress_clock.h"

#include <chrono>

namespace quob::framework::progress {
namespace {

class SteadyClock : public ProgressClock {
 public:
  std::int64_t NowSeconds() override {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

ProgressClock* g_clock = nullptr;

}  // namespace

void SetProgressClock(ProgressClock* clock) { g_clock = clock; }

ProgressClock& CurrentProgressClock() {
  static SteadyClock steady;
  return g_clock != nullptr ? *g_clock : steady;
}

}  // namespace quob::framework::progress

// The clock the progress box predicts the time remaining by: the system's steady clock,
// or a virtual one in tests.
#pragma once
#include <cstdint>

namespace quob::framework::progress {

class ProgressClock {
 public:
  virtual ~ProgressClock() = default;
  virtual std::int64_t NowSeconds() = 0;  //!< whole seconds
};

//! Installs the clock (null: the steady clock).
void SetProgressClock(ProgressClock* clock);
ProgressClock& CurrentProgressClock();

}  // namespace quob::framework::progress

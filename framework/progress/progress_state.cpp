// Levels, bar positions, the throttle and the prediction of the time remaining.
#include "framework/progress/progress_state.h"

#include <algorithm>
#include <cstdio>

#include "framework/progress/progress_clock.h"
#include "runtime/thread_manager.h"

namespace quob::framework::progress {
namespace {

// Turns nested Begin, Range, Step and End calls into one bar position from 0 to 32767. Each level
// stores where it starts on the bar and how finely its range divides the outer one, so an inner
// task fills one unit of its caller's range. Levels deeper than kProgressDepth are counted but
// have no record, which keeps Begin and End paired. A cancel arrives from the user-interface
// thread as flags, which the owner takes up at its next call.
bool Recorded(int level) { return level >= 0 && level < kProgressDepth; }

}  // namespace

void ProgressState::TakeCancel() {
  // Reading the flag also clears it, so one cancel is handled once. level_ and determinate_ are
  // reset here, on the owner's thread, and not in CancelFromBox.
  if (!cancelled_.exchange(false)) return;
  // The box was cancelled and is gone: the levels close with it.
  level_ = -1;
  determinate_ = false;
}

void ProgressState::ResetTiming() {
  start_time_ = prediction_time_ = CurrentProgressClock().NowSeconds();
  prediction_position_ = 0;
}

void ProgressState::Begin(const char* text) {
  TakeCancel();
  const std::string message = text != nullptr ? text : "";
  ++level_;
  if (level_ == 0) {
    sink_.Open(*this, message);
    box_open_.store(true);
    determinate_ = false;
    last_sent_ = 0;
    last_percent_ = -1;
    levels_[0].base = 0;
    levels_[0].scale = 1;
    ResetTiming();
    sink_.SetTime(*this, "");
  } else if (Recorded(level_)) {
    if (!message.empty()) sink_.SetText(*this, message);
    const LevelRecord& outer = levels_[level_ - 1];
    // With an outer Range(0, 4) at Step(1), the base is 8191.75 and the scale 4. An inner
    // Step(0.5) in 0 to 1 gives 12287.625, and Step(1) gives 16383.5, just where the outer Step(2)
    // lies.
    levels_[level_].base = outer.position;
    levels_[level_].scale = (outer.end - outer.start) * outer.scale;
  }
  if (!Recorded(level_)) return;
  LevelRecord& level = levels_[level_];
  level.start = 0;
  level.end = 1.0;
  level.position = level.base;
}

void ProgressState::Range(double start, double end) {
  TakeCancel();
  if (!Recorded(level_)) return;
  if (!determinate_ && box_open_.load()) {
    sink_.ShowBar(*this);
    last_sent_ = 0;
    last_percent_ = -1;
    determinate_ = true;
  }
  end = std::max(start, end);
  // An empty or reversed range becomes one unit wide, so Step never divides by zero: Range(5, 5)
  // and Range(5, 2) both turn into 4 to 5.
  if (start == end) start -= 1;
  LevelRecord& level = levels_[level_];
  level.start = start;
  level.end = end;
  level.current = start;
  // Only the outermost range restarts the timing and moves the bar back; an inner one continues
  // from its base.
  if (level_ == 0) {
    ResetTiming();
    Step(start);
  }
}

void ProgressState::Step(double value) {
  TakeCancel();
  if (!Recorded(level_) || !box_open_.load()) return;
  LevelRecord& level = levels_[level_];
  value = std::clamp(value, level.start, level.end);
  level.current = value;
  level.position = std::min<double>(kBarRange / ((level.end - level.start) * level.scale) * (value - level.start) +
                                        level.base,
                                    kBarRange);
  const int p = static_cast<int>(level.position);
  // A backward move is sent at once, a forward one from 17 units on, since 16 * 2000 is still
  // below 32767. This keeps tight loops from flooding the user-interface thread.
  if (p < last_sent_ || static_cast<double>(p - last_sent_) * 2000 > kBarRange) {
    sink_.SetBar(*this, p);
    last_sent_ = p;
    const int percent = static_cast<int>(p * 0.0030518509475997192 + 0.5);
    if (percent != last_percent_) {
      last_percent_ = percent;
      char text[16];
      std::snprintf(text, sizeof text, "%d%%", percent);
      sink_.SetPercent(*this, text);
    }
  }
  const double q = level.position;
  // Predicts again after more than a two-hundredth of the bar, about 164 units, so the position
  // passed to RemainingText is never zero. No time is shown during the first 10 seconds.
  if ((q - prediction_position_) * 200 > kBarRange) {
    prediction_position_ = q;
    prediction_time_ = CurrentProgressClock().NowSeconds();
    const std::int64_t elapsed = prediction_time_ - start_time_;
    if (elapsed > 10) sink_.SetTime(*this, RemainingText(q, elapsed));
  }
}

std::string ProgressState::RemainingText(double position, std::int64_t elapsed) {
  // Assumes the rest runs at the pace so far: a quarter done after 30 seconds gives 3 * 30 + 1 =
  // 91, shown as 1 minutes and 31 seconds.
  const double remaining = (kBarRange / position - 1) * static_cast<double>(elapsed) + 1;
  const long hours = static_cast<long>(remaining * 0.0002777777777777778);
  const double rest = remaining - static_cast<double>(hours) * 3600;
  const long minutes = static_cast<long>(rest * 0.016666666666666666);
  char text[80];
  if (hours <= 0) {
    const long seconds = static_cast<long>(rest - static_cast<double>(minutes) * 60);
    if (minutes <= 0)
      std::snprintf(text, sizeof text, "Time remaining: %ld seconds", seconds);
    else
      std::snprintf(text, sizeof text, "Time remaining: %ld minutes and %02ld seconds", minutes, seconds);
  } else {
    std::snprintf(text, sizeof text, "Time remaining: %ld hours and %02ld minutes", hours, minutes);
  }
  return text;
}

void ProgressState::Text(const char* text) {
  TakeCancel();
  if (level_ >= 0 && box_open_.load()) sink_.SetText(*this, text != nullptr ? text : "");
}

void ProgressState::CloseBox() {
  box_open_.store(false);
  sink_.Close(*this);
}

void ProgressState::End() {
  TakeCancel();
  // Tested before the level drops, so the outermost End closes the box. An extra End leaves level_
  // at -1.
  if (level_ <= 0 && box_open_.load()) CloseBox();
  if (level_ >= 0) --level_;
}

void ProgressState::Close() {
  TakeCancel();
  if (box_open_.load()) CloseBox();
  level_ = -1;
  determinate_ = false;
}

void ProgressState::MarqueeOn() {
  TakeCancel();
  if (level_ >= 0 && box_open_.load()) sink_.Marquee(*this, true);
}

void ProgressState::MarqueeOff() {
  TakeCancel();
  if (level_ >= 0 && box_open_.load()) sink_.Marquee(*this, false);
}

void ProgressState::CancelFromBox() {
  if (owner_ != nullptr) owner_->RequestCancel();
  // Cleared before cancelled_ is set: once the owner sees the cancel it may open a new box, and a
  // later clearing would mark that one closed.
  box_open_.store(false);
  cancelled_.store(true);
}

}  // namespace quob::framework::progress

// One thread's progress: nested levels whose ranges fill one step of the level around
// them, positions in bar units 0 to 32767, the throttled bar, the percentage and the time
// remaining. The owning thread alone changes it; Cancel (another thread) only sets two
// atomic flags.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "framework/progress/progress_sink.h"

namespace quob::runtime {
class EThread;
}

namespace quob::framework::progress {

inline constexpr int kBarRange = 32767;
inline constexpr int kProgressDepth = 10;

class ProgressState {
 public:
  ProgressState(ProgressSink& sink, runtime::EThread* owner) : sink_(sink), owner_(owner) {}

  void Begin(const char* text);
  void Range(double start, double end);
  void Step(double value);
  void Text(const char* text);
  void End();
  //! Closes the box and resets the level to -1.
  void Close();
  void MarqueeOn();
  void MarqueeOff();

  //! The box's Cancel (user-interface thread): the owner's stop flag is set and the box
  //! counts as closed; the owner resets its levels at its next call.
  void CancelFromBox();

  int Level() const { return level_; }
  bool BoxOpen() const { return box_open_.load(); }
  int LastBarPosition() const { return last_sent_; }
  int LastPercent() const { return last_percent_; }
  runtime::EThread* Owner() const { return owner_; }
  //! Time text of a prediction (elapsed seconds at a bar position).
  static std::string RemainingText(double position, std::int64_t elapsed);

 private:
  struct LevelRecord {
    double start = 0, end = 1, current = 0, base = 0, scale = 1, position = 0;
  };
  void TakeCancel();
  void CloseBox();
  void ResetTiming();

  ProgressSink& sink_;
  runtime::EThread* owner_;
  LevelRecord levels_[kProgressDepth];
  int level_ = -1;
  bool determinate_ = false;
  int last_sent_ = 0;
  int last_percent_ = -1;
  double prediction_position_ = 0;
  std::int64_t start_time_ = 0;
  std::int64_t prediction_time_ = 0;
  std::atomic<bool> box_open_{false};
  std::atomic<bool> cancelled_{false};
};

}  // namespace quob::framework::progress

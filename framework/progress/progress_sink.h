// Where a thread's progress state sends what the box shows; the state never touches the
// box itself.
#pragma once
#include <string>

namespace quob::framework::progress {

class ProgressState;

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  //! The box opens with the message (the state waits until it exists).
  virtual void Open(ProgressState& state, const std::string& text) = 0;
  virtual void SetText(ProgressState& state, const std::string& text) = 0;
  //! The bar and percentage appear, determinate, range 0 to 32767.
  virtual void ShowBar(ProgressState& state) = 0;
  virtual void SetBar(ProgressState& state, int position) = 0;
  virtual void SetPercent(ProgressState& state, const std::string& text) = 0;
  virtual void SetTime(ProgressState& state, const std::string& text) = 0;
  //! The bar alone, endless; off stops it.
  virtual void Marquee(ProgressState& state, bool on) = 0;
  virtual void Close(ProgressState& state) = 0;
};

}  // namespace quob::framework::progress

// The progress box without a display: what it would show, recorded.
#pragma once
#include <string>

#include "framework/progress/progress_box.h"

namespace quob::framework::progress {

// Keeps the latest value of everything the view is told in public fields and counts the SetBar
// calls, which shows how many positions got past the throttle in ProgressState::Step; bar_shown,
// once true, stays true.
class HeadlessProgressView : public ProgressBoxView {
 public:
  explicit HeadlessProgressView(std::string message) : text(std::move(message)) {}
  void SetText(const std::string& t) override { text = t; }
  void ShowBar() override { bar_shown = true; }
  void SetBar(int position) override {
    bar = position;
    ++bar_updates;
  }
  void SetPercent(const std::string& t) override { percent = t; }
  void SetTime(const std::string& t) override { time = t; }
  void Marquee(bool on) override { marquee = on; }

  std::string text, percent, time;
  bool bar_shown = false, marquee = false;
  int bar = 0;
  long bar_updates = 0;
};

}  // namespace quob::framework::progress

// The mouse of a document window as zone calls: the button captures the mouse until it is
// released, moves of up to 2 pixels from the last reported point are not reported, a
// repeat every 100 ms reports the held button, and each wheel event moves one line.
#pragma once
#include <functional>

#include "framework/display/event_zone.h"

namespace quob::framework::display {

inline constexpr int kCaptureRepeatMs = 100;  //!< the repeat while the button is held
inline constexpr int kLeftButtonKey = 1;      //!< the key flag of the held button

//! Turns a window's mouse events into OnMouse and OnVScroll calls on its zone.
class MouseRouter {
 public:
  //! run_repeat(true) starts the 100 ms repeat, run_repeat(false) stops it.
  MouseRouter(EEventZone& zone, std::function<void(bool)> run_repeat)
      : zone_(zone), run_repeat_(std::move(run_repeat)) {}
  void ButtonDown(ZonePoint point, int keys);
  void DoubleClick(ZonePoint point, int keys);
  void Move(ZonePoint point, int keys);
  void Repeat();  //!< the repeat timer fired
  void ButtonUp(ZonePoint point, int keys);
  void Wheel(int delta);  //!< one line up for a delta above 0, else one line down
  bool Captured() const { return captured_; }
  ZonePoint LastPoint() const { return last_; }

 private:
  void Report(int phase, int keys, ZonePoint point);
  EEventZone& zone_;
  std::function<void(bool)> run_repeat_;
  bool captured_ = false;
  ZonePoint last_;
};

}  // namespace quob::framework::display

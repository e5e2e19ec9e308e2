// Each report is followed by the focus box's update.
#include "framework/display/mouse_router.h"

#include <cstdlib>

namespace quob::framework::display {

void MouseRouter::Report(int phase, int keys, ZonePoint point) {
  last_ = point;
  zone_.OnMouse(phase, keys, point);
  zone_.UpdateFocusBox(false);
}

void MouseRouter::ButtonDown(ZonePoint point, int keys) {
  if (!captured_) {
    captured_ = true;
    if (run_repeat_) run_repeat_(true);
  }
  Report(kMouseDown, keys, point);
}

// Does not capture, so a later ButtonUp is dropped unless ButtonDown came first.
void MouseRouter::DoubleClick(ZonePoint point, int keys) { Report(kMouseDouble, keys, point); }

void MouseRouter::Move(ZonePoint point, int keys) {
  if (!captured_) return;
  // Measured from the last reported point, so slow drags add up: from x = 10, moves to 11 and 12
  // are dropped and 13 is reported.
  if (std::abs(point.x - last_.x) <= 2 && std::abs(point.y - last_.y) <= 2) return;
  Report(kMouseMove, keys, point);
}

void MouseRouter::Repeat() {
  if (captured_) Report(kMouseMove, kLeftButtonKey, last_);
}

void MouseRouter::ButtonUp(ZonePoint point, int keys) {
  if (!captured_) return;
  // Released before the report, so Captured() is already false inside the zone's OnMouse.
  captured_ = false;
  if (run_repeat_) run_repeat_(false);
  Report(kMouseUp, keys, point);
}

void MouseRouter::Wheel(int delta) {
  zone_.OnVScroll(delta > 0 ? kLineUp : kLineDown, 0);
  zone_.UpdateFocusBox(true);
}

}  // namespace quob::framework::display

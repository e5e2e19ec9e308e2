// Keys, the mouse and the bars of a list or table item, after the item window procedures
// of the framework's dialog controls.
#include "framework/dialogs/dialog_control_router.h"

#include "framework/dialogs/edialog.h"
#include "framework/selection/multiple_choice.h"

namespace quob::framework::dialogs {

void DialogControlRouter::Resized(const display::ZoneRect& client) {
  if (control_ == nullptr) return;
  control_->Layout({client.top + 1, client.left + 1, client.bottom - 1, client.right - 1});
}

void DialogControlRouter::Key(int message, int key, int modifiers) {
  if (message == kCharMessage && key == kTabCharacter) {
    if (focus_step_) focus_step_((modifiers & selection::kShiftFlag) ? -1 : +1);
    return;
  }
  if (control_ == nullptr) return;
  control_->SetKeyModifiers(modifiers);
  display::EEventZone& zone = control_->Zone();
  const bool key_down = message == kKeyDownMessage;
  if (zone.OnKey(message, key, key_down)) {
    dialog_.Command(id_, 0);
  } else if (key_down && key == display::kKeyReturn) {
    dialog_.Command(dialog_.OkId(), 0);
  } else if (key_down && key == display::kKeyEscape) {
    dialog_.Command(dialog_.CancelId(), 0);
  }
  // The dialog may have ended and detached the object meanwhile.
  if (control_ != nullptr) control_->Zone().UpdateFocusBox(false);
}

void DialogControlRouter::Mouse(int phase, int keys, display::ZonePoint point) {
  if (control_ == nullptr) return;
  const bool used = control_->Zone().OnMouse(phase, keys, point);
  if (used && control_->NotifiesMouse(phase, used)) dialog_.Command(id_, 0);
  if (control_ != nullptr) control_->Zone().UpdateFocusBox(false);
}

void DialogControlRouter::ButtonDown(display::ZonePoint point, int keys) {
  if (!captured_) {
    captured_ = true;
    if (run_repeat_) run_repeat_(true);
  }
  last_ = point;
  Mouse(display::kMouseDown, keys, point);
}

void DialogControlRouter::DoubleClick(display::ZonePoint point, int keys) {
  last_ = point;
  Mouse(display::kMouseDouble, keys, point);
}

void DialogControlRouter::ButtonUp(display::ZonePoint point, int keys) {
  if (!captured_) return;
  captured_ = false;
  if (run_repeat_) run_repeat_(false);
  last_ = point;
  Mouse(display::kMouseUp, keys, point);
}

void DialogControlRouter::Move(display::ZonePoint point, int keys) {
  if (!captured_) return;
  last_ = point;
  Mouse(display::kMouseMove, keys, point);
}

void DialogControlRouter::RepeatTick() {
  if (!captured_) return;
  Mouse(display::kMouseMove, 1, last_);
}

void DialogControlRouter::Scroll(int bar, int code, std::int64_t position) {
  if (control_ == nullptr) return;
  display::EEventZone& zone = control_->Zone();
  if (bar == display::kVerticalBar)
    zone.OnVScroll(code, position);
  else if (control_->ScrollsAcross())
    zone.OnHScroll(code, position);
  else
    return;
  zone.UpdateFocusBox(false);
}

void DialogControlRouter::UserNotify() {
  if (control_ != nullptr) control_->Zone().OnUserNotify();
}

void DialogControlRouter::Wheel(int delta) {
  Scroll(display::kVerticalBar, delta <= 0 ? display::kLineDown : display::kLineUp, 0);
}

}  // namespace quob::framework::dialogs

// The events of a "DialogList" or "DialogTable" item as calls on its attached object and
// its dialog: every key goes to the object except Tab, which moves the focus; a key the
// object did not use presses OK (Enter) or Cancel (Esc); the button captures the mouse and
// a 100 ms repeat reports the held button at the last point seen. Before the dialog
// attaches an object nothing object-related happens. The views of both classes share it.
#pragma once
#include <functional>

#include "framework/dialogs/dialog_item_control.h"

namespace quob::framework::dialogs {

class EDialog;

//! Key messages as the object's OnKey takes them.
inline constexpr int kKeyDownMessage = 0x100;
inline constexpr int kCharMessage = 0x102;
inline constexpr int kTabCharacter = 9;
//! The repeat while the button is held, in milliseconds.
inline constexpr int kItemRepeatMs = 100;

class DialogControlRouter {
 public:
  //! id: the item's control identifier; focus_step(+1 or -1) moves the dialog's focus to
  //! the next or previous control; run_repeat(true/false) starts or stops the repeat.
  DialogControlRouter(EDialog& dialog, int id, std::function<void(int)> focus_step,
                      std::function<void(bool)> run_repeat)
      : dialog_(dialog), id_(id), focus_step_(std::move(focus_step)), run_repeat_(std::move(run_repeat)) {}

  void Attach(DialogItemControl* control) { control_ = control; }
  DialogItemControl* Control() const { return control_; }

  //! The item's size changed: the inner rectangle goes to the object's layout.
  void Resized(const display::ZoneRect& client);
  //! A key: message kKeyDownMessage with a virtual key code, or kCharMessage with a
  //! character; modifiers as selection::kShiftFlag and kCtrlFlag.
  void Key(int message, int key, int modifiers);
  void ButtonDown(display::ZonePoint point, int keys);
  void DoubleClick(display::ZonePoint point, int keys);
  void ButtonUp(display::ZonePoint point, int keys);
  void Move(display::ZonePoint point, int keys);
  void RepeatTick();  //!< the 100 ms repeat fired
  //! A bar's code with its track position; then the focus box is updated.
  void Scroll(int bar, int code, std::int64_t position);
  void Wheel(int delta);  //!< one line down for a delta of 0 or below, else one line up
  //! A table's own notification (its edit box asks it on the user-interface thread).
  void UserNotify();
  bool Captured() const { return captured_; }
  display::ZonePoint LastPoint() const { return last_; }

 private:
  void Mouse(int phase, int keys, display::ZonePoint point);
  EDialog& dialog_;
  int id_;
  std::function<void(int)> focus_step_;
  std::function<void(bool)> run_repeat_;
  DialogItemControl* control_ = nullptr;
  bool captured_ = false;
  display::ZonePoint last_;
};

}  // namespace quob::framework::dialogs

// What the dialog view asks of the widget of a "DialogList" or "DialogTable" item once the
// dialog attaches the item's object.
#pragma once

namespace quob::framework::dialogs {
class DialogItemControl;
}

namespace quob::framework::dialogs::qt {

class DialogControlView {
 public:
  virtual ~DialogControlView() = default;
  //! The object is laid out in the widget, shown and made ready; null detaches it.
  virtual void AttachControl(DialogItemControl* control) = 0;
  //! The object's lines changed: repaint.
  virtual void RefreshControl() = 0;
};

}  // namespace quob::framework::dialogs::qt

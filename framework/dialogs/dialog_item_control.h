// What a dialog item of the classes "DialogList" and "DialogTable" holds once the dialog
// attaches its object: the object's event zone, layout and scrolling, and for a list the
// items whose selection the dialog reads. A list and a table answer it alike, so the
// view and the key routing serve both.
#pragma once
#include "framework/display/event_zone.h"
#include "framework/display/scroll_object.h"
#include "framework/selection/item_list.h"

namespace quob::framework::dialogs {

class DialogItemControl {
 public:
  virtual ~DialogItemControl() = default;
  virtual display::EEventZone& Zone() = 0;
  //! Lays the object out in the item's client rectangle made 1 pixel smaller on every side.
  virtual void Layout(const display::ZoneRect& inner) = 0;
  //! The scroll object of a bar (kHorizontalBar, kVerticalBar), or null.
  virtual display::EScrollObject* Scroll(int /*bar*/) { return nullptr; }
  //! The items of a list (FirstSelected and the like read them); null for a table.
  virtual selection::EList* ItemList() { return nullptr; }
  //! Recounts the lines and scrolls to the top (RefreshList).
  virtual void Refresh() {}
  //! Shift and Ctrl (selection::kShiftFlag, kCtrlFlag) held for the key that follows.
  virtual void SetKeyModifiers(int /*flags*/) {}
  //! Whether a mouse event the object answered with used reaches the dialog as a
  //! notification: a table's always, a list's for a double-click or a release only.
  virtual bool NotifiesMouse(int /*phase*/, bool used) const { return used; }
  //! Whether the object scrolls across (a list ignores the horizontal bar).
  virtual bool ScrollsAcross() const { return true; }
};

}  // namespace quob::framework::dialogs

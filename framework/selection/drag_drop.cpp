// The drag protocol of list and table views over the process's drag tracking.
#include "framework/selection/drag_drop.h"

#include "framework/application.h"
#include "framework/menus/drag_tracking.h"

namespace quob::framework::selection {

namespace {
// The application is busy while the target takes the items; the state before comes back
// however the drop ends.
class BusyWhileDropping {
 public:
  // exchange returns the earlier state while setting the new one, so a drop begun while already
  // busy leaves the application busy afterwards.
  BusyWhileDropping() : app_(EApplication::Current()), was_(app_ && app_->running.exchange(true)) {}
  ~BusyWhileDropping() {
    if (app_) app_->running = was_;
  }
  BusyWhileDropping(const BusyWhileDropping&) = delete;
  BusyWhileDropping& operator=(const BusyWhileDropping&) = delete;

 private:
  // Must stay declared before was_, whose initialiser reads it.
  EApplication* app_;
  bool was_;
};
}  // namespace

void EDragDrop::SetOptions(int mask) {
  options_ = mask;
  dragging_ = false;
}

bool EDragDrop::OnButtonDown(display::ZonePoint point, int keys, bool cell_selected) {
  if (dragging_) return false;
  if (DragAllowed() && cell_selected) {
    // Selecting now could undo a multiple selection that the user is about to drag.
    deferred_ = true;
    return true;
  }
  if (SelectsOnDown()) SelectAt(point, keys);
  return true;
}

bool EDragDrop::TrackMouse(int event, display::ZonePoint point) {
  if (event == display::kMouseDown) {
    down_ = point;
    deferred_ = false;
    began_ = false;
    return false;
  }
  if (event != display::kMouseMove || !DragAllowed()) {
    // A release, or a move in a view that doesn't drag, also clears the double-click mark.
    mouse_state_ = 1;
    return false;
  }
  // Only the start needs movement: once dragging, coming back to the press point still counts as a
  // drag.
  if (!dragging_ && point == down_) return false;
  dragging_ = true;
  if (!began_) {
    began_ = true;
    // Runs once per press and gets the point of the press, not the current one.
    BeginDrag(down_);
  }
  const void* data = nullptr;
  GetDragData(data);
  const bool found = menus::DragOverDocuments(1, drag_kind, data);
  // Without a target, options 4 answer true and options 12 (4 + 8) answer false.
  return found || !(options_ & kNoTargetUnhandled);
}

bool EDragDrop::Drop(display::ZonePoint) {
  if (!dragging_) return false;
  // Cleared before the callbacks, so a Drop called from one of them returns false.
  dragging_ = false;
  began_ = false;
  const void* data = nullptr;
  // With no data or a refusing target, EndDrag is not called, yet the cursor is reset and the drop
  // counts as done.
  if (GetDragData(data) && menus::TargetAcceptsDrop(drag_kind)) {
    BusyWhileDropping busy;
    long item = 0;
    while (NextDragItem(item)) menus::HandDropItem(item, drag_kind);
    menus::DropOnTarget(data, drag_kind);
    EndDrag();
  }
  menus::EndDragCursor();
  return true;
}

bool EDragDrop::OnButtonUp(display::ZonePoint point, int keys) {
  // A finished drag swallows the deferred click, so the selection stays as it was dragged.
  if (!Drop(point) && deferred_) {
    deferred_ = false;
    DeferredSelect(point, keys);
  }
  return true;
}

bool EDragDrop::DoubleClickCheck(int event, long cell_a, long cell_b) {
  if (event == display::kMouseDouble) {
    // Different cells leave the state unchanged, so the answer then depends on what was marked
    // before.
    if (cell_a == cell_b) mouse_state_ = 2;
    return mouse_state_ == 2;
  }
  if (event == display::kMouseMove) return cell_a == cell_b;
  return false;
}

}  // namespace quob::framework::selection

// The mix-in by which a list or table view defers a click on a selected cell until the
// button is released, starts a drag when the mouse moves, and hands the dragged items to
// the drop target of another window (or its own).
#pragma once
#include "framework/display/event_zone.h"

namespace quob::framework::selection {

//! Option bits of EDragDrop::SetOptions.
inline constexpr int kSelectOnDown = 1;
inline constexpr int kDoubleClickAccepts = 2;
inline constexpr int kDragAllowed = 4;
inline constexpr int kNoTargetUnhandled = 8;
inline constexpr int kClickKeeps = 16;  //!< stored inverted: set, a click does not toggle
inline constexpr int kEscapeToOwner = 32;

//! Dragging from a view.
class EDragDrop {
 public:
  virtual ~EDragDrop() = default;
  void SetOptions(int mask);
  bool SelectsOnDown() const { return options_ & kSelectOnDown; }
  bool DoubleClickAccepts() const { return options_ & kDoubleClickAccepts; }
  bool DragAllowed() const { return options_ & kDragAllowed; }
  bool ClickToggles() const { return !(options_ & kClickKeeps); }
  bool EscapeToOwner() const { return options_ & kEscapeToOwner; }
  bool Dragging() const { return dragging_; }

  //! Button down on a cell (selected or not): a click on a selected cell of a view that
  //! drags is decided at release; otherwise it selects now when clicks select.
  bool OnButtonDown(display::ZonePoint point, int keys, bool cell_selected);
  //! Event 1 (button down) keeps the point and forgets an earlier press's deferred click, so
  //! a view calls it before OnButtonDown; event 0 (a move) drags once the mouse left it.
  //! True when a target was found, or when moves without a target count as handled.
  bool TrackMouse(int event, display::ZonePoint point);
  //! Ends a drag at the point; false when none was on.
  bool Drop(display::ZonePoint point);
  //! A drop, else the deferred click.
  bool OnButtonUp(display::ZonePoint point, int keys);
  //! Event 2 (double-click) on the same cell marks the mouse state 2 and answers whether it
  //! is; event 0 answers whether the cells are equal; other events answer false.
  bool DoubleClickCheck(int event, long cell_a, long cell_b);

  int drag_kind = 0;  //!< passed to the drop target with the data

 protected:
  virtual void SelectAt(display::ZonePoint, int /*keys*/) {}
  virtual void DeferredSelect(display::ZonePoint, int /*keys*/) {}
  virtual void BeginDrag(display::ZonePoint) {}
  //! The data to drag; false when there is nothing.
  virtual bool GetDragData(const void*& /*data*/) { return false; }
  //! The next item to hand over; false when none is left.
  virtual bool NextDragItem(long& /*item*/) { return false; }
  virtual void EndDrag() {}

 private:
  int options_ = 0;
  bool dragging_ = false;
  bool began_ = false;
  bool deferred_ = false;
  int mouse_state_ = 1;
  display::ZonePoint down_;
};

}  // namespace quob::framework::selection

// What the table asks of the selection model it is joined with: the cells' states, the
// keys the selection takes, the anchor around cursor moves, and the clicks.
#pragma once
#include <cstdint>

#include "framework/display/event_zone.h"

namespace quob::framework::table {

//! A selection model seen from the table.
class TableSelection {
 public:
  virtual ~TableSelection() = default;
  virtual bool IsSelected(std::int64_t row, std::int64_t column) const = 0;
  //! 0, 1 newly selected, 2 newly deselected.
  virtual int ChangeState(std::int64_t row, std::int64_t column) const = 0;
  //! A navigation code the selection handles itself (Space toggles, ...); true when it did.
  virtual bool KeyHook(int /*code*/) { return false; }
  virtual void BeforeMove() = 0;                     //!< the anchor := the cursor when there is none
  virtual void AfterMove(bool shift, bool ctrl) = 0;  //!< extends from the anchor when Shift is held
  virtual void EnsureAnchor() = 0;
  //! The drag part's view of a mouse event (true: a drag took it).
  virtual bool TrackMouse(int event, display::ZonePoint point) = 0;
  virtual bool ButtonUp(display::ZonePoint point, int keys) = 0;
  //! A click on the cursor cell: selects by the keys, or defers when the cell is selected
  //! and dragging is allowed.
  virtual void Click(display::ZonePoint point, int keys) = 0;
  virtual bool Dragging() const = 0;
  virtual bool DoubleClickAccepts() const = 0;
  virtual void SelectAll() = 0;
};

}  // namespace quob::framework::table

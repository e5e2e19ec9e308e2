// Clicks and keys turned into calls on the cell protocol: a plain click selects one cell,
// Ctrl+click toggles it, Shift+click selects from the anchor, Ctrl+Shift adds that range.
#pragma once
#include <cstdint>

#include "framework/selection/select_cells.h"

namespace quob::framework::selection {

//! Key flags of a click, as they travel in the mouse event.
inline constexpr int kShiftFlag = 4;
inline constexpr int kCtrlFlag = 8;

//! Anchor states.
inline constexpr int kNoAnchor = 0;
inline constexpr int kAnchorSet = 1;
inline constexpr int kExtending = 2;

//! The selection logic of a list or table over its cell protocol.
class EMultipleChoice : public virtual ESelectCells, public virtual ENavigator {
 public:
  virtual void SaveSelectionState() {}    //!< snapshot for the change states
  virtual void ShowSelectionChanges() {}  //!< the view repaints the changed cells
  virtual void SelectionChanged() {}      //!< notification to the owner
  virtual std::int64_t SelectedCount() const { return 0; }
  virtual std::int64_t TotalCount() const { return 0; }

  //! Selects the current cell (toggles it unless keep), the others cleared when asked.
  void SelectSingle(bool clear_others, bool keep);
  //! Selects from the anchor to the current cell.
  void ExtendSelection(bool clear_others);
  //! After a cursor move: extends when Shift is down (clearing unless Ctrl).
  void ClickSelect(bool shift, bool ctrl);
  //! The entry point of clicks: flags kShiftFlag and kCtrlFlag; keep leaves the cell's state.
  void UpdateSelection(int flags, bool keep);
  std::int64_t BeginChange();  //!< snapshot; answers the selected count
  void EndChange();            //!< repaint, and notify when having a selection changed

  int selection_mode = 1;  //!< the flag an extension selects with
  int anchor_state = kNoAnchor;
  bool has_selection = false;
  bool had_selection = false;

 private:
  void FinishChange();
};

}  // namespace quob::framework::selection

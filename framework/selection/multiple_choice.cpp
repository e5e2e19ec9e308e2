// The steps of each change: snapshot, change, repaint, then notify the owner when having
// a selection at all changed.
#include "framework/selection/multiple_choice.h"

namespace quob::framework::selection {

void EMultipleChoice::FinishChange() {
  ShowSelectionChanges();
  has_selection = SelectedCount() > 0;
  if (has_selection != had_selection) SelectionChanged();
}

std::int64_t EMultipleChoice::BeginChange() {
  SaveSelectionState();
  const std::int64_t count = SelectedCount();
  had_selection = count > 0;
  return count;
}

void EMultipleChoice::EndChange() { FinishChange(); }

void EMultipleChoice::SelectSingle(bool clear_others, bool keep) {
  BeginChange();
  if (clear_others) SelectAllCells(0);
  current = GetCurrentCell();
  if (!keep) ToggleCell(current);
  anchor = current;
  extent = current;
  anchor_state = kAnchorSet;
  FinishChange();
  selection_mode = 1;
}

void EMultipleChoice::ExtendSelection(bool clear_others) {
  ResetNavigation();
  BeginChange();
  if (clear_others) SelectAllCells(0);
  if (anchor_state == kNoAnchor) anchor_state = kAnchorSet;
  current = GetCurrentCell();
  if (anchor_state == kAnchorSet) {
    SelectCellRange(anchor, current, selection_mode);
    anchor_state = kExtending;
  } else {
    // A range that no longer reaches the old extent first gives that range back.
    if (!CellInRange(anchor, current, extent)) SelectCellRange(anchor, extent, 0);
    SelectCellRange(anchor, current, selection_mode);
  }
  extent = current;
  FinishChange();
}

void EMultipleChoice::ClickSelect(bool shift, bool ctrl) {
  ResetNavigation();
  if (shift) ExtendSelection(!ctrl);
  SelectionChanged();
}

void EMultipleChoice::UpdateSelection(int flags, bool keep) {
  ResetNavigation();
  const bool clear_others = (flags & kCtrlFlag) == 0;
  if (flags & kShiftFlag)
    ExtendSelection(clear_others);
  else
    SelectSingle(clear_others, keep);
  SelectionChanged();
}

}  // namespace quob::framework::selection

/*
 * Toggles and selects items through the item list, and sets the edit menu from the selected count
 * and the clipboard.
 */
#include "framework/documents/select_document.h"

#include "framework/menus/menu_bar.h"

namespace quob::framework::documents {

bool ESelectDocument::ToggleCell(const selection::Cell& cell) {
  // The false for a row outside the list looks the same to the caller as a deselection.
  if (cell.row < 0 || cell.row >= Count()) return false;
  const bool now = !IsSelected(cell.row);
  SelectRange(cell.row, cell.row, now ? 1 : 0);
  return now;
}

void ESelectDocument::SelectAll() {
  BeginChange();
  // An empty list skips this step, yet the change bracket is still closed.
  if (Count() > 0) EList::SelectAll(1);
  EndChange();  // repaints and notifies only when having a selection changed
}

void ESelectDocument::UpdateEditMenu() {
  menus::MenuBar* bar = menus::CurrentMenuBar();
  if (bar == nullptr) return;
  const bool any = EList::SelectedCount() > 0;
  bar->EnableItem(kCmdCut, any);
  bar->EnableItem(kCmdCopy, any);
  bar->EnableItem(kCmdDelete, any);
  bar->EnableItem(kCmdCopySpecial, false);
  bar->EnableItem(kCmdSelectAll, true);
  bar->EnableItem(kCmdPaste, ClipboardHasData());
}

}  // namespace quob::framework::documents

/*
 * Gives Enter and Escape their own handling in a table and passes other keys to ETable. KeyHook
 * sees both first, and Escape then goes to EscapeHook without reaching the base.
 */
#include "framework/table/dialog_table.h"

namespace quob::framework::table {

display::EScrollObject* DialogTable::Scroll(int bar) {
  if (bar == display::kVerticalBar) return &rows;
  if (bar == display::kHorizontalBar) return &columns;
  return nullptr;
}

bool DialogTable::HandleKey(int key, bool is_virtual) {
  const int code = is_virtual ? display::NavigationCode(key) : 0;
  if (code != display::kNavEnter && code != display::kNavEscape) return ETable::HandleKey(key, is_virtual);
  if (KeyHook(code, key)) return true;
  if (code == display::kNavEscape) return EscapeHook();
  // The base's own answer is dropped: Enter counts as handled only if it moved the cursor.
  const TableCell before = Cursor();
  ETable::HandleKey(key, is_virtual);
  const TableCell after = Cursor();
  return after.row != before.row || after.column != before.column;
}

}  // namespace quob::framework::table

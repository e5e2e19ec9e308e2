// The keys each selection takes and the sizing of its store to the table.
#include "framework/table/table_selections.h"

#include "framework/display/scroll_object.h"

namespace quob::framework::table {

ETableScatteredSelect::ETableScatteredSelect(ETable& table, int type) : TableSelectionOf(table, type) { SyncSize(); }

// A negative count from the table becomes 0, so the grid is never given a negative size.
void ETableScatteredSelect::SyncSize() { SetSize(std::max<std::int64_t>(0, table_.RowCount()), std::max<std::int64_t>(0, table_.ColumnCount())); }

bool ETableScatteredSelect::KeyHook(int code) {
  // False leaves the key to the table's own handling.
  if (code != display::kNavSpace || table_.IsEmpty()) return false;
  SelectSingle(false, false);
  return true;
}

// The column plays no part: the whole row flips. The result is the row's new state, so false means
// either deselected or a row out of range, which changes nothing.
bool RowListModel::ToggleCell(const selection::Cell& cell) {
  if (cell.row < 0 || cell.row >= Count()) return false;
  const bool now = !IsSelected(cell.row);
  SelectRange(cell.row, cell.row, now ? 1 : 0);
  return now;
}

ETableLinearSelect::ETableLinearSelect(ETable& table) : TableSelectionOf(table) { SyncSize(); }

void ETableLinearSelect::SyncSize() { SetCount(std::max<std::int64_t>(0, table_.RowCount()), false); }

bool ETableLinearSelect::KeyHook(int code) {
  switch (code) {
    case display::kNavSpace:
      if (table_.IsEmpty()) return false;
      SelectSingle(false, false);
      return true;
    case display::kNavEscape:
      // Checked before anything is cleared, so a key meant for the owner leaves the selection as
      // it was.
      if (EscapeToOwner()) return false;
      BeginChange();
      SelectAllCells(0);
      EndChange();
      // With no anchor left, the next cursor move takes the cursor's cell as the new one in
      // EnsureAnchor.
      anchor_state = selection::kNoAnchor;
      return true;
    case display::kNavEnter:
      if (!DoubleClickAccepts()) return false;
      Activate(table_.Cursor().row, table_.Cursor().column);
      return true;
    default: return false;
  }
}

}  // namespace quob::framework::table

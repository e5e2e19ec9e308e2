// The rectangle model. Deselecting part of the rectangle can only shrink it: a deselected
// range that covers it empties it, one that covers whole edge rows or edge columns of it
// cuts them off, and any other leaves the rectangle as it is (one rectangle cannot hold a
// hole).
#include "framework/selection/rect_select.h"

#include <algorithm>
#include <cstdlib>

namespace quob::framework::selection {

// Both corners belong to the rectangle, hence the + 1: rows 2 to 5 count as 4. The flag is tested
// first because the corners keep their old values after a deselection empties the rectangle.
std::int64_t ERectSelect::SelectedRowCount() const { return empty_ ? 0 : second_.row - first_.row + 1; }

std::int64_t ERectSelect::SelectedColumnCount() const {
  return empty_ ? 0 : second_.column - first_.column + 1;
}

// Counts rows, not cells: rows 2 to 4 by columns 1 to 3 give 3, while TotalCount counts cells.
std::int64_t ERectSelect::SelectedCount() const { return SelectedRowCount(); }

std::int64_t ERectSelect::TotalCount() const {
  Cell a, b;
  if (!WholeRange(a, b)) return 0;
  return (std::abs(b.row - a.row) + 1) * (std::abs(b.column - a.column) + 1);
}

bool ERectSelect::IsCellSelected(const Cell& cell) const {
  return !empty_ && CellBetween(first_, second_, cell);
}

int ERectSelect::CellChangeState(std::int64_t row, std::int64_t column) const {
  const Cell cell{row, column};
  const bool now = IsCellSelected(cell);
  // CellBetween accepts corners in either order, so the empty snapshot (0,0), (-1,-1) would match
  // cell (0,0); the row comparison rules that out.
  const bool before = CellBetween(snap_first_, snap_second_, cell) && snap_first_.row <= snap_second_.row;
  return now && !before ? 1 : before && !now ? 2 : 0;
}

void ERectSelect::SaveSelectionState() {
  if (empty_) {
    snap_first_ = {0, 0};
    snap_second_ = {-1, -1};
  } else {
    snap_first_ = first_;
    snap_second_ = second_;
  }
}

void ERectSelect::SelectAllCells(int flag) {
  Cell a, b;
  if (WholeRange(a, b)) SelectCellRange(a, b, flag);
  // Clearing has to work even when WholeRange answers false and no range was deselected.
  if (flag == 0) empty_ = true;
}

// Selecting replaces the former rectangle instead of joining it. Corners (5,1) and (2,3) are
// stored as (2,1) and (5,3), the order Deselect and the counts rely on.
void ERectSelect::SelectCellRange(const Cell& c1, const Cell& c2, int flag) {
  if (flag == 0) {
    Deselect(c1, c2);
    return;
  }
  first_ = {std::min(c1.row, c2.row), std::min(c1.column, c2.column)};
  second_ = {std::max(c1.row, c2.row), std::max(c1.column, c2.column)};
  empty_ = false;
}

void ERectSelect::Deselect(const Cell& c1, const Cell& c2) {
  if (empty_) return;
  const Cell low{std::min(c1.row, c2.row), std::min(c1.column, c2.column)};
  const Cell high{std::max(c1.row, c2.row), std::max(c1.column, c2.column)};
  const bool all_rows = low.row <= first_.row && high.row >= second_.row;
  const bool all_columns = low.column <= first_.column && high.column >= second_.column;
  // Full cover is tested first, so an edge cut always leaves at least one row or column. With rows
  // 2 to 8, deselecting rows 0 to 4 across all columns leaves 5 to 8; rows 4 to 5 match no branch.
  if (all_rows && all_columns) {
    empty_ = true;
  } else if (all_columns && low.row <= first_.row && high.row >= first_.row) {
    first_.row = high.row + 1;
  } else if (all_columns && high.row >= second_.row && low.row <= second_.row) {
    second_.row = low.row - 1;
  } else if (all_rows && low.column <= first_.column && high.column >= first_.column) {
    first_.column = high.column + 1;
  } else if (all_rows && high.column >= second_.column && low.column <= second_.column) {
    second_.column = low.column - 1;
  }
}

bool ERectSelect::ToggleCell(const Cell& cell) {
  // An unselected cell becomes the whole selection. A selected interior cell cannot be cut out, so
  // the state is read again for the answer.
  const bool now = !IsCellSelected(cell);
  SelectCellRange(cell, cell, now ? 1 : 0);
  return IsCellSelected(cell);
}

void ERectSelect::BeginCells() { walk_ = first_; }

// walk_ holds the cell to hand out next. Corners (2,1) and (3,2) give (2,1), (2,2), (3,1), (3,2),
// then false; the corners are read live, so the selection must not change during a walk.
bool ERectSelect::NextCell(Cell& cell) {
  if (walk_.row > second_.row) return false;
  cell = walk_;
  if (++walk_.column > second_.column) {
    walk_.column = first_.column;
    ++walk_.row;
  }
  return true;
}

}  // namespace quob::framework::selection

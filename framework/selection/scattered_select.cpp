// The grid entry of cell (r, c) is number r + c x rows. Cells outside the grid are
// ignored, so a stray cell from a view changes nothing.
#include "framework/selection/scattered_select.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "framework/selection/selection_order.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"

namespace quob::framework::selection {

EScatteredSelect::~EScatteredSelect() { runtime::MemFreePerm(grid_); }

void EScatteredSelect::SetMode(int type) {
  // Only the mode changes; cells already selected stay as they are.
  mode_ = (type == kOnePerRow || type == kOnePerColumn || type == kOneCell) ? type : kFreeCells;
}

void EScatteredSelect::SetSize(std::int64_t rows, std::int64_t columns) {
  rows = std::max<std::int64_t>(rows, 0);
  columns = std::max<std::int64_t>(columns, 0);
  const std::size_t n = static_cast<std::size_t>(rows * columns);
  GridEntry* fresh = nullptr;
  if (n > 0) {
    // The new block is obtained before the old one is freed, so the members still describe the old
    // grid until the switch below.
    fresh = static_cast<GridEntry*>(runtime::MemLockPerm(n, sizeof(GridEntry)));
    if (fresh == nullptr) runtime::ReportError(1504, static_cast<double>(n * sizeof(GridEntry)));
    // Zeroed entries are unselected in both state bits, which agrees with selected_ restarting at
    // 0.
    std::memset(static_cast<void*>(fresh), 0, n * sizeof(GridEntry));
  }
  runtime::MemFreePerm(grid_);
  grid_ = fresh;
  rows_ = rows;
  columns_ = columns;
  selected_ = 0;
}

GridEntry* EScatteredSelect::At(std::int64_t row, std::int64_t column) {
  // A grid with no rows or no columns has no block; this test then rejects every cell, so the null
  // pointer is never indexed.
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return nullptr;
  // With 10 rows, cell (3,2) is entry 3 + 2 x 10 = 23.
  return &grid_[row + column * rows_];
}

const GridEntry* EScatteredSelect::Entry(std::int64_t row, std::int64_t column) const {
  return const_cast<EScatteredSelect*>(this)->At(row, column);
}

void EScatteredSelect::Set(std::int64_t row, std::int64_t column, bool on) {
  GridEntry* e = At(row, column);
  // An entry already in the wanted state is left alone: selected_ counts it once, and reselecting
  // keeps its original time and order.
  if (e == nullptr || ((e->state & 1) != 0) == on) return;
  if (on) {
    e->state |= 1;
    e->time = SelectionTime();
    e->order = TakeSelectionOrder();
    ++selected_;
  } else {
    // Only bit 0 is cleared. Bit 1 still records the snapshot, so a cell in state 3 becomes 2 and
    // reports as newly deselected.
    e->state &= ~1;
    --selected_;
  }
}

int EScatteredSelect::CellChangeState(std::int64_t row, std::int64_t column) const {
  const GridEntry* e = Entry(row, column);
  if (e == nullptr) return 0;
  return (e->state & 3) == 1 ? 1 : (e->state & 3) == 2 ? 2 : 0;
}

void EScatteredSelect::SaveSelectionState() {
  // Copies bit 0 into bit 1, so each cell reports no change until the next Set that alters it.
  // Time and order are kept.
  for (std::int64_t i = 0; i < rows_ * columns_; ++i) grid_[i].state = (grid_[i].state & 1) ? 3 : 0;
}

std::int64_t EScatteredSelect::TotalCount() const {
  Cell a, b;
  if (!WholeRange(a, b)) return 0;
  return (std::abs(b.row - a.row) + 1) * (std::abs(b.column - a.column) + 1);
}

bool EScatteredSelect::IsCellSelected(const Cell& cell) const {
  const GridEntry* e = Entry(cell.row, cell.column);
  return e != nullptr && (e->state & 1);
}

void EScatteredSelect::SelectAllCells(int flag) {
  // The line modes ignore both flags, so a request to clear the other cells leaves their picks in
  // place.
  if (mode_ == kOnePerRow || mode_ == kOnePerColumn) return;
  if (mode_ == kOneCell) {  // one cell is never all of them; clearing is
    if (flag == 0)
      for (std::int64_t c = 0; c < columns_; ++c)
        for (std::int64_t r = 0; r < rows_; ++r) Set(r, c, false);
    return;
  }
  Cell a, b;
  // Free cells depend on the view's range: when WholeRange answers false, neither selecting nor
  // clearing changes anything.
  if (WholeRange(a, b)) SelectCellRange(a, b, flag);
}

void EScatteredSelect::SelectCellRange(const Cell& a, const Cell& b, int flag) {
  // Free cells take the whole block between the corners, in either corner order. In one-cell mode
  // only deselection comes this way.
  if (mode_ == kFreeCells || (mode_ == kOneCell && flag == 0)) {
    for (std::int64_t c = std::min(a.column, b.column); c <= std::max(a.column, b.column); ++c)
      for (std::int64_t r = std::min(a.row, b.row); r <= std::max(a.row, b.row); ++r) Set(r, c, flag != 0);
    return;
  }
  // The line modes refuse deselection; a pick there moves only when another cell of its row or
  // column is chosen.
  if (flag == 0) return;
  if (mode_ == kOnePerRow) {
    SelectRows(a, b);
  } else if (mode_ == kOnePerColumn) {
    // Only the second corner counts, which for an extension is the current cell. If it lies
    // outside the grid, the old pick survives.
    SelectColumns(a, b);
  } else if (At(b.row, b.column) != nullptr) {  // one cell: the pick replaces what was selected
    for (std::int64_t c = 0; c < columns_; ++c)
      for (std::int64_t r = 0; r < rows_; ++r) Set(r, c, r == b.row && c == b.column);
  }
}

// Each spanned row gets one column, on a line from A toward B held inside the spanned
// columns; the other columns of the row are cleared.
void EScatteredSelect::SelectRows(const Cell& a, const Cell& b) {
  std::int64_t k0 = 0, step = -1;
  if (a.row < b.row) {
    // The start is offset so that the line meets B's column exactly at B's row. From (2,1) to
    // (5,3), k0 is -3 and the column runs 0, 1, 2, 3, clamped to 1, 1, 2, 3.
    k0 = a.column < b.column ? a.row - b.row : b.row - a.row;
    step = a.column < b.column ? 1 : -1;
  } else if (a.row > b.row) {
    // Here the loop starts at B's row, so the line begins at B's column and steps toward A's.
    k0 = a.column == b.column ? b.row - a.row : 0;
    step = a.column > b.column ? 1 : -1;
  }
  const std::int64_t low = std::min(a.column, b.column), high = std::max(a.column, b.column);
  std::int64_t column = b.column + k0;
  for (std::int64_t r = std::min(a.row, b.row); r <= std::max(a.row, b.row); ++r, column += step) {
    const std::int64_t chosen = std::clamp(column, low, high);
    for (std::int64_t c = 0; c < columns_; ++c) Set(r, c, c == chosen);
  }
}

// Each spanned column takes the next row from the smallest spanned row, up to the largest.
void EScatteredSelect::SelectColumns(const Cell& a, const Cell& b) {
  const std::int64_t low = std::min(a.row, b.row), high = std::max(a.row, b.row);
  std::int64_t row = low;
  // The row always grows from the smallest, whichever corner came first: (2,0) and (4,4) give rows
  // 2, 3, 4, 4, 4 for columns 0 to 4.
  for (std::int64_t c = std::min(a.column, b.column); c <= std::max(a.column, b.column); ++c, ++row) {
    const std::int64_t chosen = std::min(row, high);
    for (std::int64_t r = 0; r < rows_; ++r) Set(r, c, r == chosen);
  }
}

bool EScatteredSelect::ToggleCell(const Cell& cell) {
  SelectCellRange(cell, cell, IsCellSelected(cell) ? 0 : 1);
  // Read back because the call may change nothing: a cell outside the grid answers false, and a
  // selected cell in a line mode stays selected and answers true.
  return IsCellSelected(cell);
}

}  // namespace quob::framework::selection

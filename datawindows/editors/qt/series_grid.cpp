/*
 * Feeds the table control from the series document and sends its cursor moves, keys and typed text
 * back. Table rows count from 0 while the document's grid rows start at FirstGridRow(), so each
 * cell passed between the two is shifted by it. A move starts in the table and is then handed to
 * the document as a click; a moving key goes to the document first and the table's cursor follows.
 * The widths set by MeasureFont must be there before AfterLayout, which divides the data area by
 * them to tell the document how many numbers fit.
 */
#include "datawindows/editors/qt/series_grid.h"

#include <algorithm>
#include <cstdio>

#include "framework/display/scroll_object.h"
#include "framework/selection/multiple_choice.h"

namespace quob::datawindows::qt {

namespace table = framework::table;

namespace {

// Cuts the text at kCellTextSize - 1 characters and ends it with a null, so out must have room for
// kCellTextSize.
void CopyText(char* out, const std::string& text) { std::snprintf(out, table::kCellTextSize, "%s", text.c_str()); }

}  // namespace

SeriesGridTable::SeriesGridTable(TSEditDocument& document) : document_(document) {
  SetEditOptions(document.BrowseOnly() ? table::kEditReadOnly : table::kEditInCell);
  enter_direction = 0;  // Enter stores and stays, as the document's Enter does
}

std::int64_t SeriesGridTable::FirstGridRow() const { return document_.FirstGridRow(); }

// With FirstGridRow() at -1, the document's row 0 is table row 1; EntryOfCell adds the same shift
// back.
table::TableCell SeriesGridTable::CellOfEntry(std::int64_t entry) const {
  const TSGridCell c = document_.CellOfEntry(entry);
  return {c.row - FirstGridRow(), c.column};
}

std::int64_t SeriesGridTable::EntryOfCell(std::int64_t row, std::int64_t column) const {
  return document_.EntryOfCell({row + FirstGridRow(), column});
}

// With entries 0 to 9, -1 and 10 are reachable too while editing is allowed, but -2 and 11 are
// not. A browse-only document stops at 0 and 9.
bool SeriesGridTable::Reachable(std::int64_t entry) const {
  if (entry >= document_.First() && entry <= document_.Last()) return true;
  return !document_.BrowseOnly() && (entry == document_.First() - 1 || entry == document_.Last() + 1);
}

void SeriesGridTable::TableSize(std::int64_t& n_rows, std::int64_t& n_columns) const {
  n_rows = document_.GridRows();
  n_columns = document_.NumbersPerRow();
}

int SeriesGridTable::GetCell(std::int64_t row, std::int64_t column, char* text, table::TableCellFormat& format) {
  // May lie outside the series for a blank cell; it serves only the highlight, the text being
  // asked for by cell.
  const std::int64_t entry = EntryOfCell(row, column);
  CopyText(text, document_.CellText({row + FirstGridRow(), column}));
  format.alignment = 1;
  if (document_.IsEntrySelected(entry)) format.highlight = 1;
  return table::kCellText;
}

void SeriesGridTable::ColumnHeader(std::int64_t column, char* text, int& alignment) {
  CopyText(text, document_.ColumnLabel(column));
  alignment = 2;
}

void SeriesGridTable::RowHeader(std::int64_t row, char* text, int& alignment) {
  CopyText(text, document_.RowLabel(row + FirstGridRow()));
  alignment = 1;
}

bool SeriesGridTable::CanMoveTo(std::int64_t row, std::int64_t column) { return Reachable(EntryOfCell(row, column)); }

void SeriesGridTable::MoveCursorTo(std::int64_t row, std::int64_t column, int flag) {
  // Noted before anything moves: the click below may add an entry or change the selection, and
  // comparing with these decides whether the grid is drawn again.
  const std::int64_t rows_before = RowCount(), count_before = document_.Count();
  const std::int64_t first_before = document_.SelectionFirst(), last_before = document_.SelectionLast();
  ETableEdit::MoveCursorTo(row, column, flag);
  // Read back rather than taken from the arguments, so the document gets the cell where the cursor
  // really ended.
  const table::TableCell at = Cursor();
  const std::int64_t entry = EntryOfCell(at.row, at.column);
  if (!Reachable(entry)) return;
  // The document follows the cursor: a cell just past either end adds a missing value there.
  document_.ClickCell({at.row + FirstGridRow(), at.column}, (key_state & framework::selection::kShiftFlag) != 0);
  if (RowCount() != rows_before || document_.Count() != count_before || document_.SelectionFirst() != first_before ||
      document_.SelectionLast() != last_before)
    Reload();
}

bool SeriesGridTable::KeyHook(int code, int key) {
  TSEditKey move;
  switch (code) {
    case framework::display::kNavEnd: move = TSEditKey::kEnd; break;
    case framework::display::kNavHome: move = TSEditKey::kHome; break;
    case framework::display::kNavLeft: move = TSEditKey::kLeft; break;
    case framework::display::kNavRight: move = TSEditKey::kRight; break;
    case framework::display::kNavUp: move = TSEditKey::kUp; break;
    case framework::display::kNavDown: move = TSEditKey::kDown; break;
    case framework::display::kNavPageUp: move = TSEditKey::kPageUp; break;
    case framework::display::kNavPageDown: move = TSEditKey::kPageDown; break;
    default: return ETableEdit::KeyHook(code, key);
  }
  // A typed text is stored first; a refused one keeps the cell.
  if (!CommitPending()) return true;
  const std::int64_t rows_before = RowCount(), count_before = document_.Count();
  document_.HandleKey(move, (key_state & framework::selection::kShiftFlag) != 0);
  // Before the cursor follows, as the current entry may now be in a row that has just been added.
  if (RowCount() != rows_before || document_.Count() != count_before) UpdateScrollRanges();
  FollowDocument();
  InvalidateAll();
  return true;
}

// Goes from the document to the table only. It calls the base class's MoveCursorTo because the
// override here would click the cell in the document again and could change its selection.
void SeriesGridTable::FollowDocument() {
  const table::TableCell cell = CellOfEntry(document_.Current());
  // The same cell may now hold another entry (values added before it): the box loads it again.
  if (cell == Cursor()) MoveEditTo(cell.row, cell.column, true);
  else ETableEdit::MoveCursorTo(cell.row, cell.column, 0);
}

// Falls back on char_width, at least 1 per digit, when nothing can be measured, so a positive
// count gives a positive width.
int SeriesGridTable::DigitsWidth(int count) {
  const int width = display.TextWidth(count, '0');
  return width > 0 ? width : count * std::max(1, char_width);
}

void SeriesGridTable::MeasureFont() {
  ETableEdit::MeasureFont();
  // With digits 8 pixels wide and 10 characters in a cell, the cell is 80 + 8 = 88 wide and the
  // row header 96 + 8 = 104.
  const int padding = DigitsWidth(1);
  cell_width_ = DigitsWidth(static_cast<int>(document_.CellCharacters())) + padding;
  row_header_width_ = DigitsWidth(12) + padding;
}

void SeriesGridTable::AfterLayout() {
  // Whole cells only: 640 pixels with cells of 88 give 7 numbers. The bounds keep a negative area
  // at 0 and a width not yet measured from dividing by zero.
  document_.LayOut(std::max(0, data_area.Width()) / std::max(1, cell_width_),
                   std::max(0, data_area.Height()) / std::max(1, RowUnit()));
  UpdateScrollRanges();  // the numbers per row are only now known
  // First layout only; later ones leave the cursor alone. The focus is set directly, so no click
  // reaches the document, and after LayOut, since an entry's cell depends on the numbers per row.
  if (!placed_) {
    placed_ = true;
    const table::TableCell cell = CellOfEntry(document_.Current());
    rows.focus = cell.row;
    columns.focus = cell.column;
  }
  ETableEdit::AfterLayout();
}

bool SeriesGridTable::ParseEditText(const char* text) {
  if (document_.CheckCellText(text)) return true;  // the document gave "Bad number" otherwise
  if (Box() != nullptr) {
    Box()->SelectAll();
    Box()->TakeFocus();
  }
  return false;
}

void SeriesGridTable::StoreEditText(const char* text) {
  const table::TableCell cell = EditedCell();
  const std::int64_t entry = EntryOfCell(cell.row, cell.column);
  // StoreCellText is given no entry, so the document must stand on the edited one first; if it
  // refuses the move, nothing is stored.
  if (document_.Current() != entry && !document_.MoveToEntry(entry, true)) return;
  document_.StoreCellText(text);
  Reload();
}

void SeriesGridTable::Relayout() {
  // The widths come first, since the layout is worked out from them, and the cursor's cell from
  // the layout.
  MeasureFont();
  Layout(GetClientRect());
  FollowDocument();
  UpdateFocusBox(true);  // the cells moved under the focus box
  Reload();
}

void SeriesGridTable::Reload() {
  UpdateScrollRanges();
  InvalidateAll();
}

}  // namespace quob::datawindows::qt

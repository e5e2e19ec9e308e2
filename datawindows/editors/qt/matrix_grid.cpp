/*
 * Shows a matrix window in the framework's table control: sizes, texts and labels are fetched from
 * the window when asked for, so the grid holds no copy of the numbers. Edits go the other way,
 * checked by ParseEditText and stored through StoreElement, which redraws after a successful
 * store. Picks stay in the grid's own selection object until GiveSelectionToWindow copies them
 * across, so that call must come before the window's tear-down writes its target.
 */
#include "datawindows/editors/qt/matrix_grid.h"

#include <algorithm>
#include <cstdio>

namespace quob::datawindows::qt {

namespace table = framework::table;

namespace {

// Longer text is cut to fit, terminator included, so the buffer passed in must hold at least
// kCellTextSize characters.
void CopyText(char* out, const std::string& text) { std::snprintf(out, table::kCellTextSize, "%s", text.c_str()); }

}  // namespace

MatrixGridTable::MatrixGridTable(MatrixSpread& window) : window_(window) {
  SetEditOptions(window.Editable() ? table::kEditInCell : table::kEditReadOnly);
  // Each selection attaches itself to the table when made.
  if (dynamic_cast<MatrixSelect*>(&window) != nullptr) {
    rows_ = std::make_unique<table::ETableLinearSelect>(*this);
  } else if (auto* scattered = dynamic_cast<MatrixSelectScattered*>(&window)) {
    cells_ = std::make_unique<table::ETableScatteredSelect>(*this, scattered->Mode());
    // The window's preselection shows in the grid.
    for (std::int64_t r = 0; r < window.Rows(); ++r)
      for (std::int64_t c = 0; c < window.Columns(); ++c)
        if (scattered->IsCellSelected(r, c)) cells_->ToggleCell({r, c});
  } else {
    rect_ = std::make_unique<table::ETableRectSelect>(*this);
  }
}

MatrixGridTable::~MatrixGridTable() {
  // The selections detach themselves; they go before the table they belong to.
  rect_.reset();
  rows_.reset();
  cells_.reset();
}

void MatrixGridTable::GiveSelectionToWindow() {
  if (auto* select = dynamic_cast<MatrixSelect*>(&window_); select != nullptr && rows_ != nullptr) {
    // Sets every row on or off, so repeating the call gives the same result; column 0 stands for
    // the whole row.
    for (std::int64_t r = 0; r < window_.Rows(); ++r) select->SetRowSelected(r, rows_->IsSelected(r, 0));
  } else if (auto* scattered = dynamic_cast<MatrixSelectScattered*>(&window_); scattered != nullptr && cells_ != nullptr) {
    // The picks are toggled in below, so the window must start with no cells marked, its
    // preselection included.
    scattered->ClearCells();
    for (std::int64_t r = 0; r < window_.Rows(); ++r)
      for (std::int64_t c = 0; c < window_.Columns(); ++c)
        if (cells_->IsSelected(r, c)) scattered->ToggleCell(r, c);
  }
}

void MatrixGridTable::TableSize(std::int64_t& n_rows, std::int64_t& n_columns) const {
  n_rows = window_.Rows();
  n_columns = window_.Columns();
}

int MatrixGridTable::GetCell(std::int64_t row, std::int64_t column, char* text, table::TableCellFormat& format) {
  format.alignment = 1;
  // In a 3 by 3 SYMMETRIC array, cell (0, 2) stores no element and is reported absent, while (2,
  // 0) shows its text.
  if (!window_.CellPresent(row, column)) return table::kCellAbsent;
  CopyText(text, window_.CellText(row, column));
  return table::kCellText;
}

// Labels given by the window show as they are; the numbers that stand in for them are
// right-aligned over the cells.
void MatrixGridTable::ColumnHeader(std::int64_t column, char* text, int& alignment) {
  CopyText(text, window_.ColumnLabel(column));
  alignment = 1;
}

void MatrixGridTable::RowHeader(std::int64_t row, char* text, int& alignment) {
  CopyText(text, window_.RowLabel(row));
  alignment = 0;
}

void MatrixGridTable::MeasureFont() {
  ETableEdit::MeasureFont();
  const auto width = [this](int count, char c) {
    const int w = display.TextWidth(count, c);
    // When the display gives no width, the estimate is count times char_width, at least 1 each: 14
    // characters at 8 give 112.
    return w > 0 ? w : count * std::max(1, char_width);
  };
  // One digit more than the window's width keeps neighbouring columns apart.
  column_width_ = width(window_.ColumnWidth(), '0') + width(1, '0');
  row_header_width_ = width(window_.RowLabelWidth(), 'M');
}

void MatrixGridTable::MoveCursorTo(std::int64_t row, std::int64_t column, int flag) {
  ETableEdit::MoveCursorTo(row, column, flag);
  // Read back from the cursor, not the arguments, so the window's current cell is where the base
  // class really put it.
  window_.current_row = Cursor().row;
  window_.current_column = Cursor().column;
}

bool MatrixGridTable::ParseEditText(const char* text) {
  if (window_.CheckCellText(text)) return true;  // the window gave "Bad number" otherwise
  if (Box() != nullptr) {
    Box()->SelectAll();
    Box()->TakeFocus();
  }
  return false;
}

void MatrixGridTable::StoreEditText(const char* text) { StoreElement(EditedCell().row, EditedCell().column, text); }

bool MatrixGridTable::StoreElement(std::int64_t row, std::int64_t column, const std::string& text) {
  if (!window_.StoreCellText(row, column, text)) return false;
  Reload();
  return true;
}

void MatrixGridTable::Reload() {
  UpdateScrollRanges();
  InvalidateAll();
}

}  // namespace quob::datawindows::qt

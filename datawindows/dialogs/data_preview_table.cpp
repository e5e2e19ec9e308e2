/*
 * Shows a table reader's grid in a table control without keeping a copy of the cells: size and
 * text are asked from the reader each time. Only the column widths are stored, measured at the
 * first layout and again on Refresh. Measuring goes through GetCell, so the widths follow exactly
 * the text that is drawn.
 */
#include "datawindows/dialogs/data_preview_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "datafiles/shared_text.h"
#include "datafiles/table_reader.h"
#include "runtime/missing_value.h"

namespace quob::datawindows {

namespace tbl = framework::table;

namespace {
// A column's width in characters: its widest text among the first rows, within bounds.
constexpr std::int64_t kMeasuredRows = 200;
constexpr int kWidestColumn = 24;
}  // namespace

DataPreviewTable::DataPreviewTable(datafiles::ETableRead& reader) : reader_(reader) { AttachSelection(&selection); }

void DataPreviewTable::TableSize(std::int64_t& n_rows, std::int64_t& n_columns) const {
  reader_.GridSize(n_rows, n_columns);
}

// CellAt moves the reader to the cell and the text is then taken from the shared text or, when
// that is empty, from the reader's current value. A missing value leaves the cell blank. The
// caller's buffer must hold kCellTextSize characters.
int DataPreviewTable::GetCell(std::int64_t row, std::int64_t column, char* text, tbl::TableCellFormat& format) {
  text[0] = 0;
  const int cell_kind = reader_.CellAt(row, column);
  // Leaves before the shared text is looked at, so an empty cell shows nothing.
  if (cell_kind == datafiles::kCellEmpty) return tbl::kCellText;
  const char* shared = datafiles::SharedText().text;
  if (shared[0] != 0)
    std::snprintf(text, tbl::kCellTextSize, "%s", shared);
  else if (runtime::IsValidValue(reader_.current_value))
    std::snprintf(text, tbl::kCellTextSize, "%.15g", reader_.current_value);
  format.alignment = cell_kind == datafiles::kCellInteger || cell_kind == datafiles::kCellReal ? 1 : 0;
  return tbl::kCellText;
}

void DataPreviewTable::ColumnHeader(std::int64_t column, char* text, int& alignment) {
  std::snprintf(text, tbl::kCellTextSize, "Col %lld", static_cast<long long>(column + 1));
  alignment = 2;
}

void DataPreviewTable::RowHeader(std::int64_t row, char* text, int& alignment) {
  std::snprintf(text, tbl::kCellTextSize, "Row %lld", static_cast<long long>(row + 1));
  alignment = 0;
}

// A column without a stored width gets the width an empty column would be measured at.
int DataPreviewTable::ColumnWidth(std::int64_t column) const {
  if (column >= 0 && column < static_cast<std::int64_t>(widths_.size())) return widths_[static_cast<std::size_t>(column)];
  return std::max(m_width_, zero_width_ * 7);
}

// Until the first measuring zero_width_ is 0 and the control's own character width stands in.
int DataPreviewTable::RowHeaderWidth() const { return 12 * (zero_width_ > 0 ? zero_width_ : char_width); }

void DataPreviewTable::AfterLayout() {
  if (widths_.empty()) MeasureColumns();
}

void DataPreviewTable::Refresh() {
  // Cleared even when nothing is laid out yet: the empty vector makes AfterLayout measure later.
  widths_.clear();
  if (!laid_out) return;
  MeasureColumns();
  UpdateScrollRanges();
  InvalidateDataArea();
}

void DataPreviewTable::MeasureColumns() {
  if (display.AcquireDC()) {
    m_width_ = display.TextWidth(1, 'm');
    zero_width_ = display.TextWidth(1, '0');
    display.ReleaseDC();
  }
  // Without a device context, or with a width of 0, the general character width is used, so no
  // column gets a width of 0.
  if (m_width_ <= 0) m_width_ = char_width;
  if (zero_width_ <= 0) zero_width_ = char_width;
  std::int64_t n_rows = 0, n_columns = 0;
  reader_.GridSize(n_rows, n_columns);
  widths_.assign(static_cast<std::size_t>(std::max<std::int64_t>(n_columns, 0)), 0);
  for (std::int64_t c = 0; c < n_columns; ++c) {
    int characters = 0;
    for (std::int64_t r = 0; r < std::min(n_rows, kMeasuredRows); ++r) {
      char text[tbl::kCellTextSize];
      tbl::TableCellFormat format;
      GetCell(r, c, text, format);
      characters = std::max(characters, static_cast<int>(std::strlen(text)));
    }
    characters = std::min(characters, kWidestColumn);
    // With "m" 9 and "0" 6 pixels wide, 10 characters give 99, 3 characters give the minimum of
    // 42, and 40 are cut to 24 and give 225.
    widths_[static_cast<std::size_t>(c)] = std::max((characters + 1) * m_width_, 7 * zero_width_);
  }
}

}  // namespace quob::datawindows

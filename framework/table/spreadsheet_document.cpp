// The spreadsheet document: the grid's answers to the table, the table document and the
// export interface.
#include "framework/table/spreadsheet_document.h"

#include <algorithm>
#include <cstdio>

#include "framework/menus/menu_bar.h"
#include "language/spreadreport.h"
#include "runtime/memory/memory_manager.h"

namespace quob::framework::table {

// Answers the table control, the table document and the exporter from one report grid that the
// document owns from construction to destruction. Each query reads report_ afresh and keeps
// nothing, so a caller that changes the grid must follow with GridChanged, which drops the display
// widths and lays the table out again. Export counts and inclusion tests take a flag that narrows
// them to the rectangle in selection_, falling back to the whole grid when nothing is selected.
// Cell fetches go through CellText, whose false answer marks a cell covered by a span.
ESpreadSheetDocument::ESpreadSheetDocument()
    : ETwoDDisplayDocument(0, kDisplayMask, kDragMask),
      report_(language::SPREADREPORT::Create(runtime::kLockedKind)),
      selection_(*this) {
  SetEditOptions(kEditReadOnly);
}

ESpreadSheetDocument::ESpreadSheetDocument(const language::SPREADREPORT& report)
    : ETwoDDisplayDocument(0, kDisplayMask, kDragMask),
      report_(language::SPREADREPORT::CreateCopy(runtime::kLockedKind, report)),
      selection_(*this) {
  SetEditOptions(kEditReadOnly);
}

ESpreadSheetDocument::~ESpreadSheetDocument() { language::DeleteObject(report_); }

// Leaves the block untouched for an empty grid. That early return also keeps the clamps below
// valid, since std::clamp needs an upper bound no lower than the lower one.
bool ESpreadSheetDocument::SelectedBlock(GridBlock& block) const {
  const std::int64_t n_rows = report_->RowCount(), n_columns = report_->ColumnCount();
  if (n_rows <= 0 || n_columns <= 0) return false;
  if (!selection_.HasSelection()) {
    block = {0, n_rows - 1, 0, n_columns - 1};
    return true;
  }
  const selection::Cell& a = selection_.First();
  const selection::Cell& b = selection_.Second();
  // The selection may reach past a grid that has shrunk: rows 3 to 12 in a grid of 10 rows come
  // back as 3 to 9.
  block = {std::clamp<std::int64_t>(a.row, 0, n_rows - 1), std::clamp<std::int64_t>(b.row, 0, n_rows - 1),
           std::clamp<std::int64_t>(a.column, 0, n_columns - 1), std::clamp<std::int64_t>(b.column, 0, n_columns - 1)};
  return true;
}

void ESpreadSheetDocument::GridChanged() {
  // Stored widths are reset before Layout, which asks for column widths; ColumnWidth takes a
  // stored width only when it is above 0, so -1 sends it back to the computed one.
  for (std::int64_t c = 0; c < report_->ColumnCount(); ++c) report_->SetColumnDisplayWidth(c, -1);
  // window_rect is set by Layout itself, so before the first layout there is no window to repeat.
  if (laid_out) Layout(window_rect);
  InvalidateDataArea();
}

void ESpreadSheetDocument::TableSize(std::int64_t& n_rows, std::int64_t& n_columns) const {
  n_rows = report_->RowCount();
  n_columns = report_->ColumnCount();
}

int ESpreadSheetDocument::GetCell(std::int64_t row, std::int64_t column, char* text, TableCellFormat& format) {
  language::CellDisplay cell;
  // On a covered cell, text and format keep what the caller had in them. Otherwise text must have
  // room for kCellTextSize bytes; longer text is cut.
  if (!report_->CellText(row, column, cell)) return kCellCovered;
  std::snprintf(text, kCellTextSize, "%s", cell.text);
  format.alignment = static_cast<std::uint32_t>(cell.justify);
  format.decimals = cell.decimal_width;
  format.span_end = cell.span_end;
  return kCellText;
}

void ESpreadSheetDocument::ColumnHeader(std::int64_t column, char* text, int& alignment) {
  language::StyleRecord style;
  report_->GetColumnStyle(column, style);
  std::snprintf(text, kCellTextSize, "%s", style.header);
  alignment = 2;
}

int ESpreadSheetDocument::ColumnWidth(std::int64_t column) const {
  std::int64_t width = 0;
  char typical = 'm';
  std::int32_t stored = -1;
  report_->ColumnWidthInfo(column, width, typical, stored);
  if (stored > 0) return stored;
  // Copies of the typical character of the display font, and a character's margin.
  const int unit = char_width > 0 ? char_width : 8;
  // With char_width 7, a width of 10 gives 11 * 7 = 77 pixels; a width of 0 still gets 2
  // characters, and the cap of 256 characters bounds the product.
  return static_cast<int>(std::clamp<std::int64_t>(width + 1, 2, 256)) * unit;
}

std::int64_t ESpreadSheetDocument::TableRows() const { return report_->RowCount(); }
std::int64_t ESpreadSheetDocument::TableColumns() const { return report_->ColumnCount(); }

bool ESpreadSheetDocument::CellNumber(std::int64_t row, std::int64_t column, double& value) const {
  language::CellDisplay cell;
  if (!report_->CellText(row, column, cell) || (cell.kind != 1 && cell.kind != 2)) return false;
  value = cell.value;
  return true;
}

void ESpreadSheetDocument::MoveToCell(std::int64_t row, std::int64_t column) {
  table_cell = {row, column};
  MoveCursorTo(row, column, 0);
}

bool ESpreadSheetDocument::PrintCell(std::int64_t row, std::int64_t column, std::string& text,
                                     exporting::ExportCellFormat& format) {
  if (column >= report_->ColumnCount()) return false;
  double value = 0;
  int cell_kind = exporting::kCellEmpty;
  Cell(row, column, text, value, cell_kind, format);
  return true;
}

std::int64_t ESpreadSheetDocument::RowCount(bool selection) {
  return Limited(selection) ? selection_.SelectedRowCount() : report_->RowCount();
}

std::int64_t ESpreadSheetDocument::ColumnCount(bool selection) {
  return Limited(selection) ? selection_.SelectedColumnCount() : report_->ColumnCount();
}

bool ESpreadSheetDocument::RowIncluded(bool selection, std::int64_t row) {
  if (!Limited(selection)) return row >= 0 && row < report_->RowCount();
  // Both ends count, and the test relies on First() not lying after Second().
  return row >= selection_.First().row && row <= selection_.Second().row;
}

bool ESpreadSheetDocument::ColumnIncluded(bool selection, std::int64_t column) {
  if (!Limited(selection)) return column >= 0 && column < report_->ColumnCount();
  return column >= selection_.First().column && column <= selection_.Second().column;
}

void ESpreadSheetDocument::ColumnInfo(std::int64_t column, std::string& name, exporting::ExportCellFormat& format) {
  language::StyleRecord style;
  report_->GetColumnStyle(column, style);
  name = style.header;
  format.width = static_cast<int>(std::clamp<std::int64_t>(style.width, 1, 255));
  format.decimals = style.decimal_width;
}

void ESpreadSheetDocument::Cell(std::int64_t row, std::int64_t column, std::string& text, double& value, int& cell_kind,
                                exporting::ExportCellFormat& format) {
  language::CellDisplay cell;
  if (!report_->CellText(row, column, cell)) {
    // Covered by a span: written empty.
    text.clear();
    // The format is not touched here, so the caller's earlier settings stand for a covered cell.
    value = 0;
    cell_kind = exporting::kCellEmpty;
    return;
  }
  text = cell.text;
  value = cell.value;
  // The grid's kinds are the export's: 0 text, 1 real, 2 integer, 3 empty.
  cell_kind = cell.kind;
  format.justify = cell.justify;
  format.decimals = cell.decimal_width;
  std::int64_t width = 0;
  char typical = 'm';
  std::int32_t stored = -1;
  report_->ColumnWidthInfo(column, width, typical, stored);
  format.width = static_cast<int>(std::clamp<std::int64_t>(width, 1, 255));
}

std::int64_t ESpreadSheetDocument::SelectedItems() {
  // A selection of 3 rows by 4 columns counts 12. With nothing selected this is 0, although
  // RowCount(true) and ColumnCount(true) then describe the whole grid.
  return selection_.HasSelection() ? selection_.SelectedRowCount() * selection_.SelectedColumnCount() : 0;
}

// Cells covered by a span are counted too.
std::int64_t ESpreadSheetDocument::TotalItems() { return report_->RowCount() * report_->ColumnCount(); }

void ESpreadSheetDocument::UpdateOwnMenus() {
  menus::MenuBar* bar = menus::CurrentMenuBar();
  if (bar == nullptr) return;
  for (int command : {10005, 10023, 10024, 10025, 10028, 10026}) bar->EnableItem(command, true);
  bar->SetItemText(10025, "Copy as TeX");
  for (int command : {10027, 10031, 10032, 10033, 10068}) bar->EnableItem(command, false);
  for (int command = 10062; command <= 10067; ++command) bar->EnableItem(command, false);
}

}  // namespace quob::framework::table

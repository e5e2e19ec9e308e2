/*
 * Loads a table file into one cell grid kept for the whole run, then copies a chosen block of it
 * into a report. A caller reads first, uses the returned size to choose the block, and then
 * merges; the merge works on whatever the latest read left in the grid. Both that grid and the
 * last import type are function-local statics shared by all callers, so a second read replaces the
 * data a pending merge would use.
 */
#include "datawindows/report_data_import.h"

#include <memory>

#include "datafiles/cell_grid.h"
#include "datafiles/format_codes.h"
#include "datafiles/reader_factory.h"
#include "datafiles/table_reader.h"
#include "language/spreadreport.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_device.h"

namespace quob::datawindows {
namespace {

datafiles::CellGrid& LastGrid() {
  static datafiles::CellGrid grid;
  return grid;
}

}  // namespace

int& LastReportImportType() {
  static int type = datafiles::kFormatCSV;
  return type;
}

bool ReadTableForReport(const char* path, int code, std::int64_t& rows, std::int64_t& columns) {
  rows = columns = 0;
  if (datafiles::FindFormatDescriptor(code) == nullptr) return false;
  std::unique_ptr<datafiles::EBaseRead> reader(datafiles::CreateDataReader(code));
  // Formats whose reader is not a table reader end here with null, before the file is opened.
  auto* table = dynamic_cast<datafiles::ETableRead*>(reader.get());
  if (table == nullptr) return false;
  runtime::UNIT unit("Data Import");
  const int mode = datafiles::FormatOpensUnitBinary(code) ? runtime::kModeBinary : 0;
  if (!unit.OpenDevice(nullptr, path, mode | runtime::kModeNoRetry, code)) return false;
  // The type is remembered once the file opens, even if loading it then fails.
  LastReportImportType() = code;
  table->SetUnit(&unit);
  datafiles::CellGrid& grid = LastGrid();
  grid.Clear();
  bool ok = false;
  try {
    ok = table->LoadIntoGrid(grid);
  } catch (...) {
    // The unit is closed before the exception goes on to the caller; rows and columns are still 0
    // then.
    unit.Close();
    throw;
  }
  unit.Close();
  if (!ok) return false;
  rows = grid.Rows();
  columns = grid.Columns();
  return true;
}

bool MergeTableIntoReport(language::SPREADREPORT& report, const ReportImportBlock& block) {
  return MergeGridIntoReport(LastGrid(), report, block);
}

// A bottom or right of 0 means the grid's own edge. On a 10 by 5 grid with 2 header rows and 1
// skipped column, grid rows 2..9 and columns 1..4 go to report rows 0..7 and columns 0..3. The
// block is checked in full before the first cell is written, so a false result leaves the report
// as it was.
bool MergeGridIntoReport(const datafiles::CellGrid& grid, language::SPREADREPORT& report, const ReportImportBlock& block) {
  const std::int64_t bottom = block.bottom_row > 0 ? block.bottom_row : grid.Rows();
  const std::int64_t right = block.right_column > 0 ? block.right_column : grid.Columns();
  if (block.header_rows < 0 || block.skip_columns < 0 || bottom > grid.Rows() || right > grid.Columns() ||
      block.header_rows >= bottom || block.skip_columns >= right)
    return false;
  char text[512];
  for (std::int64_t r = block.header_rows; r < bottom; ++r) {
    for (std::int64_t c = block.skip_columns; c < right; ++c) {
      datafiles::GridCell cell;
      // A position without a cell is skipped, not blanked, so the report keeps what it had there.
      if (!grid.At(r, c, cell)) continue;
      const std::int64_t row = r - block.header_rows, column = c - block.skip_columns;
      if (cell.type == datafiles::kGridReal) {
        report.PutReal(row, column, language::kFlagRight, cell.is_integer ? static_cast<double>(cell.integer) : cell.value);
      } else if (cell.type == datafiles::kGridText) {
        grid.CellText(cell, text, sizeof text);
        report.PutText(row, column, language::kFlagLeft, text);
      }
    }
  }
  // The merged columns are as wide as what they now hold, not as they were before.
  report.FitColumns(0, right - block.skip_columns - 1);
  return true;
}

}  // namespace quob::datawindows

// A table file merged into a report's cells: the file read into a cell grid by the table
// reader of its format, then the block the user keeps (header rows and columns skipped,
// bottom row and right column) copied into the report.
#pragma once
#include <cstdint>

namespace quob::language {
class SPREADREPORT;
}

namespace quob::datafiles {
class CellGrid;
}

namespace quob::datawindows {

//! The block of the grid to keep, as the "DataImportDialog" numbers give it.
struct ReportImportBlock {
  std::int64_t header_rows = 0;     //!< 0 to rows - 1
  std::int64_t skip_columns = 0;    //!< 0 to columns - 1
  std::int64_t bottom_row = 0;      //!< 1 to rows (0: the last)
  std::int64_t right_column = 0;    //!< 1 to columns (0: the last)
};

//! Reads the file (format code: CSV 122, tab-delimited 123, workbooks ...) into a grid;
//! false when it cannot be opened or read (the report is then unchanged). rows and columns
//! get the grid's size.
bool ReadTableForReport(const char* path, int format_code, std::int64_t& rows, std::int64_t& columns);
//! Copies the block of the grid read last into the report from its top left corner; false
//! when the block is outside the grid.
bool MergeTableIntoReport(language::SPREADREPORT& report, const ReportImportBlock& block);
//! The same from a grid of the caller's.
bool MergeGridIntoReport(const datafiles::CellGrid& grid, language::SPREADREPORT& report, const ReportImportBlock& block);
//! The last import type chosen (122 at the start of a run).
int& LastReportImportType();

}  // namespace quob::datawindows

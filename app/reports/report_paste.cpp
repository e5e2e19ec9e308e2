// The clipboard's table read into report cells.
#include "app/reports/report_paste.h"

#include "datafiles/cell_grid.h"
#include "datafiles/table_bytes.h"
#include "language/spreadreport.h"

namespace quob::reports {

// Decodes the bytes into a local grid first and copies its cells into the table afterwards, so a
// failed read returns before the table is touched. The result is also false when the table ends up
// without rows.
bool ReadPastedReport(int reader_code, std::string_view bytes, language::SPREADREPORT& table) {
  datafiles::CellGrid grid;
  if (!datafiles::ReadTableBytes(reader_code, bytes, grid)) return false;
  char text[language::kReportTextSize];
  for (std::int64_t r = 0; r < grid.Rows(); ++r)
    for (std::int64_t c = 0; c < grid.Columns(); ++c) {
      datafiles::GridCell cell;
      // A position without a cell puts nothing into the table, which differs from a missing cell
      // below.
      if (!grid.At(r, c, cell)) continue;
      switch (cell.type) {
        case datafiles::kGridReal:
          if (cell.is_integer)
            table.PutInteger(r, c, language::kFlagRight, cell.integer);
          else
            table.PutReal(r, c, language::kFlagRight, cell.value);
          break;
        case datafiles::kGridText:
          grid.CellText(cell, text, sizeof text);
          // A spanning text gets kFlagLeft and kFlagSpan together, other texts kFlagLeft alone.
          table.PutText(r, c, language::kFlagLeft | ((cell.flags & datafiles::kGridSpan) != 0 ? language::kFlagSpan : 0u),
                        text);
          break;
        case datafiles::kGridMissing:
          table.PutCellFromBuffer(r, c, 0, language::kCellNone, nullptr);
          break;
        default:
          break;
      }
    }
  return table.RowCount() > 0;
}

}  // namespace quob::reports

// Choosing the clipboard format and placing pasted cells.
#include "app/reports/report_paste.h"

#include "language/spreadreport.h"

namespace quob::reports {

const PasteFormat* ChoosePasteFormat(const ClipboardSource& clipboard) {
  for (const PasteFormat& f : kPasteFormats)
    if (clipboard.HasFormat(f.mime)) return &f;
  return nullptr;
}

void InsertPastedCells(language::SPREADREPORT& report, const language::SPREADREPORT& pasted, std::int64_t row,
                       std::int64_t column) {
  if (pasted.RowCount() <= 0) return;
  report.MoveRows(row, pasted.RowCount());
  language::CellRecord cell;
  for (std::int64_t r = 0; r < pasted.RowCount(); ++r)
    for (std::int64_t c = 0; c < pasted.ColumnCount(); ++c) {
      if (!pasted.GetCell(r, c, cell)) continue;
      cell.row = row + r;
      cell.column = column + c;
      cell.format = -1;  // the pasted table's pictures are not this table's
      if ((cell.flags & language::kFlagSpan) != 0 && cell.span_end != language::kReportLast &&
          cell.span_end != language::kReportNoSpan)
        cell.span_end += column;
      report.SetCell(cell);
    }
}

}  // namespace quob::reports

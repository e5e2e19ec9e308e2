// Paste into the spreadsheet document: the clipboard's first table format read into a table
// of its own, then its cells put in at the current cell.
#include "framework/table/spreadsheet_paste.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "framework/clipboard/clipboard_operations.h"
#include "framework/table/spreadsheet_document.h"
#include "language/spreadreport.h"
#include "runtime/memory/memory_manager.h"

namespace quob::framework::table {

void InsertPastedCells(language::SPREADREPORT& report, const language::SPREADREPORT& pasted, std::int64_t row,
                       std::int64_t column) {
  if (pasted.RowCount() <= 0) return;
  report.MoveRows(row, pasted.RowCount());
  // MoveRows leaves the rows it opened with their former cells: they start empty here, so
  // that no cell of the moved rows shows twice.
  report.ResetRows(row, pasted.RowCount());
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

bool ESpreadSheetDocument::CanPaste() const { return clipboard::FirstTablePasteFormat() != nullptr; }

void ESpreadSheetDocument::Paste() {
  std::optional<std::string> bytes;
  const clipboard::TablePasteFormat* format = nullptr;
  {
    clipboard::ClipboardSession session(false);  // the alert when it cannot be opened
    if (!session.IsOpen()) return;
    format = clipboard::FirstTablePasteFormat();
    if (format == nullptr) return;
    bytes = clipboard::ClipboardGetFormat(format->clipboard_code);
  }
  if (!bytes) return;
  // Read whole before the grid changes: a reader's error leaves the grid as it was.
  auto drop = [](language::SPREADREPORT* table) { language::DeleteObject(table); };
  std::unique_ptr<language::SPREADREPORT, decltype(drop)> pasted(
      language::SPREADREPORT::Create(runtime::kPermanentKind), drop);
  if (!ReadPastedTable(format->reader_code, *bytes, *pasted) || pasted->RowCount() <= 0) return;
  InsertPastedCells(*report_, *pasted, std::max<std::int64_t>(Cursor().row, 0),
                    std::max<std::int64_t>(Cursor().column, 0));
  GridChanged();
}

}  // namespace quob::framework::table

// Reading the clipboard's table for the series editor.
#include "datawindows/editors/ts_edit_paste.h"

#include <optional>
#include <string>

#include "datafiles/cell_grid.h"
#include "datafiles/table_bytes.h"
#include "framework/clipboard/clipboard_operations.h"
#include "runtime/missing_value.h"

namespace quob::datawindows {

int ChoosePasteReader() {
  const framework::clipboard::TablePasteFormat* format = framework::clipboard::FirstTablePasteFormat();
  return format == nullptr ? 0 : format->reader_code;
}

std::vector<TSEditDocument::PasteCell> ReadPastedCells(int code, std::string_view bytes) {
  std::vector<TSEditDocument::PasteCell> rows;
  datafiles::CellGrid grid;
  if (!datafiles::ReadTableBytes(code, bytes, grid)) return rows;
  const std::int64_t nrows = grid.Rows();
  const std::int64_t ncolumns = grid.Columns();
  // Resizing leaves each slot with present false, so a cell skipped below stays absent and keeps
  // its place in the run. With 3 columns, row 1 column 2 lands at index 5.
  rows.resize(static_cast<std::size_t>(nrows * ncolumns));
  for (std::int64_t r = 0; r < nrows; ++r) {
    for (std::int64_t c = 0; c < ncolumns; ++c) {
      datafiles::GridCell cell;
      if (!grid.At(r, c, cell) || cell.type == datafiles::kGridNone) continue;
      TSEditDocument::PasteCell& out = rows[static_cast<std::size_t>(r * ncolumns + c)];
      out.present = true;
      if (cell.type == datafiles::kGridReal) {
        // Whole numbers sit in their own field of the grid cell, so the flag decides which field
        // to read.
        out.value = cell.is_integer ? static_cast<double>(cell.integer) : cell.value;
      } else {
        // A stored cell that isn't a number still counts as present, so it takes up an entry as a
        // missing value.
        out.value = runtime::MissingValue();
      }
    }
  }
  return rows;
}

bool PasteFromClipboard(TSEditDocument& editor) {
  if (editor.BrowseOnly()) return false;
  std::optional<std::string> bytes;
  const framework::clipboard::TablePasteFormat* format = nullptr;
  {
    // The inner block ends the session before the table is parsed and the editor changed; bytes
    // lives outside it to survive that. Unreadable bytes give an empty vector, which still goes to
    // PasteCells and returns true.
    framework::clipboard::ClipboardSession session(false);
    if (!session.IsOpen()) return false;
    format = framework::clipboard::FirstTablePasteFormat();
    if (format == nullptr) return false;
    bytes = framework::clipboard::ClipboardGetFormat(format->clipboard_code);
  }
  if (!bytes) return false;
  editor.PasteCells(ReadPastedCells(format->reader_code, *bytes));
  return true;
}

}  // namespace quob::datawindows

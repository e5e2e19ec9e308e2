// Reading the clipboard's table for the series editor.
#include "datawindows/editors/ts_edit_paste.h"

#include <memory>
#include <optional>
#include <string>

#include "datafiles/cell_grid.h"
#include "datafiles/format_codes.h"
#include "datafiles/reader_factory.h"
#include "datafiles/table_reader.h"
#include "framework/clipboard/clipboard_operations.h"
#include "runtime/missing_value.h"
#include "runtime/units/memory_device.h"

namespace quob::datawindows {
namespace {

// Clipboard code and reader code, in the order of preference.
struct PasteFormat {
  int clipboard_code;
  int reader_code;
};
constexpr PasteFormat kPasteFormats[] = {
    {5, datafiles::kFormatDIF}, {4, datafiles::kFormatWKS}, {0, datafiles::kFormatPRN}};

int ClipboardCodeOf(int reader_code) {
  for (const PasteFormat& f : kPasteFormats)
    if (f.reader_code == reader_code) return f.clipboard_code;
  return -1;
}

}  // namespace

int ChoosePasteReader() {
  for (const PasteFormat& f : kPasteFormats)
    if (framework::clipboard::ClipboardHasFormat(f.clipboard_code)) return f.reader_code;
  return 0;
}

std::vector<TSEditDocument::PasteCell> ReadPastedCells(int code, std::string_view bytes) {
  std::vector<TSEditDocument::PasteCell> rows;
  std::unique_ptr<datafiles::EBaseRead> reader(datafiles::CreateDataReader(code));
  auto* table = dynamic_cast<datafiles::ETableRead*>(reader.get());
  if (table == nullptr) return rows;
  // The memory unit is a local object: released on every way out, a raised error included.
  runtime::MEMORYUNIT unit("paste");
  unit.Write(bytes.data(), 1, bytes.size());
  unit.Rewind();
  table->SetUnit(&unit);
  datafiles::CellGrid grid;
  if (!table->LoadIntoGrid(grid)) return rows;
  const std::int64_t nrows = grid.Rows();
  const std::int64_t ncolumns = grid.Columns();
  rows.resize(static_cast<std::size_t>(nrows * ncolumns));
  for (std::int64_t r = 0; r < nrows; ++r) {
    for (std::int64_t c = 0; c < ncolumns; ++c) {
      datafiles::GridCell cell;
      if (!grid.At(r, c, cell) || cell.type == datafiles::kGridNone) continue;
      TSEditDocument::PasteCell& out = rows[static_cast<std::size_t>(r * ncolumns + c)];
      out.present = true;
      if (cell.type == datafiles::kGridReal) {
        out.value = cell.is_integer ? static_cast<double>(cell.integer) : cell.value;
      } else {
        out.value = runtime::MissingValue();
      }
    }
  }
  return rows;
}

bool PasteFromClipboard(TSEditDocument& editor) {
  if (editor.BrowseOnly()) return false;
  std::optional<std::string> bytes;
  int code = 0;
  {
    framework::clipboard::ClipboardSession session(false);
    if (!session.IsOpen()) return false;
    code = ChoosePasteReader();
    if (code == 0) return false;
    bytes = framework::clipboard::ClipboardGetFormat(ClipboardCodeOf(code));
  }
  if (!bytes) return false;
  editor.PasteCells(ReadPastedCells(code, *bytes));
  return true;
}

}  // namespace quob::datawindows

// Copy as text: the tab-delimited writer, reached through the export services, writes the
// rows into a memory unit whose bytes go to the clipboard as text/plain.
#include <memory>
#include <string>

#include "framework/clipboard/clipboard.h"
#include "framework/clipboard/clipboard_operations.h"
#include "framework/export/export_services.h"
#include "framework/table/table.h"
#include "language/spreadreport_print.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_handle.h"
#include "runtime/units/memory_device.h"

namespace quob::framework::table {
namespace {

constexpr int kTabDelimited = 123;
constexpr int kNoWriter = 5081;  // the export's error: no writer of the format is installed

void Alert(const char* text) {
  if (auto alert = runtime::GetApplicationHooks().alert_box) alert(text);
}

// Gives the clipboard back on every way out, a thrown error included.
class HeldClipboard {
 public:
  HeldClipboard() : held_(clipboard::InstalledClipboard().Open(true)) {}
  ~HeldClipboard() {
    if (held_) clipboard::InstalledClipboard().Close();
  }
  HeldClipboard(const HeldClipboard&) = delete;
  HeldClipboard& operator=(const HeldClipboard&) = delete;
  bool Held() const { return held_; }

 private:
  bool held_;
};

}  // namespace

bool ETable::CopyToClipboardAsText(std::int64_t last_row) {
  runtime::MEMORYUNIT unit("copy");
  HeldClipboard held;
  if (!held.Held()) {
    Alert(clipboard::kClipboardHeldAlert);
    return false;
  }
  const exporting::ExportServices& services = exporting::InstalledExportServices();
  std::unique_ptr<language::ReportTableWriter> writer;
  if (services.make_writer != nullptr) writer = services.make_writer(kTabDelimited);
  if (writer == nullptr) runtime::ReportError(kNoWriter, kTabDelimited);
  const std::int64_t n_columns = ColumnCount();
  last_row = std::min(last_row, RowCount() - 1);
  writer->SetUnit(&unit);
  writer->Open(last_row + 1, n_columns);
  char text[kCellTextSize];
  for (std::int64_t r = 0; r <= last_row; ++r) {
    writer->BeginRow(r);
    for (std::int64_t c = 0; c < n_columns; ++c) {
      TableCellFormat format;
      text[0] = 0;
      const int cell_kind = GetCell(r, c, text, format);
      if (cell_kind == kCellAbsent || cell_kind >= kCellCovered) text[0] = 0;
      text[kCellTextSize - 1] = 0;
      writer->TextCell(r, c, text, static_cast<int>(format.alignment), format.span_end);
    }
    writer->EndRow(r);
  }
  writer->Finish();
  writer->Close();
  runtime::EMemoryHandle* buffer = unit.Buffer();
  return clipboard::SetClipboardText(std::string_view(static_cast<const char*>(buffer->Data()), buffer->Count()));
}

}  // namespace quob::framework::table

// Export through the table writers and copy to the clipboard.
#include "framework/export/export_document.h"

#include <atomic>
#include <exception>
#include <cstdio>
#include <memory>
#include <utility>

#include "framework/application.h"
#include "framework/choosers/file_choosers.h"
#include "framework/clipboard/clipboard_operations.h"
#include "framework/export/export_services.h"
#include "framework/question_box.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_handle.h"
#include "runtime/units/memory_device.h"
#include "runtime/units/required_open.h"
#include "runtime/units/unit.h"

namespace quob::framework::exporting {

namespace {

constexpr int kNoWriter = 5081;
constexpr int kNoFormatRow = 5082;
constexpr int kWriterText = 123;
// The source indexes walked for the included rows and columns stop here whatever a window
// answers, so that a wrong count cannot loop for ever.
constexpr std::int64_t kSourceIndexLimit = std::int64_t{1} << 31;

ExportChooser& Chooser() {
  static ExportChooser chooser;
  return chooser;
}
SelectionQuestion& Question() {
  static SelectionQuestion question;
  return question;
}
int g_last_export_code = 122;

// Sets the application's running flag for a scope and clears it on every way out, so that a
// writer's error leaves no window ignoring Close.
class RunningScope {
 public:
  RunningScope() : application_(EApplication::Current()) {
    if (application_ != nullptr) before_ = application_->running.exchange(true);
  }
  ~RunningScope() {
    if (application_ != nullptr) application_->running = before_;
  }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

 private:
  EApplication* application_;
  bool before_ = false;
};

// Closes a unit opened on a file on every way out.
class OpenUnitScope {
 public:
  explicit OpenUnitScope(runtime::UNIT& unit) : unit_(unit), exceptions_(std::uncaught_exceptions()) {}
  ~OpenUnitScope() {
    // An export that ends on an error leaves the old file as it was.
    if (std::uncaught_exceptions() > exceptions_) unit_.device->DiscardReplacement();
    if (unit_.device->State() != 0) unit_.device->Close();
  }
  OpenUnitScope(const OpenUnitScope&) = delete;
  OpenUnitScope& operator=(const OpenUnitScope&) = delete;

 private:
  runtime::UNIT& unit_;
  int exceptions_;
};

std::string Bytes(runtime::MEMORYUNIT& unit) {
  runtime::EMemoryHandle* buffer = unit.Buffer();
  return std::string(static_cast<const char*>(buffer->Data()), buffer->Count());
}

}  // namespace

void SetExportChooser(ExportChooser chooser) { Chooser() = std::move(chooser); }
void SetSelectionQuestion(SelectionQuestion question) { Question() = std::move(question); }

bool EExportDocument::ExportThroughWriter(int code, runtime::UNIT* unit, bool selection, bool leave_open) {
  const ExportServices& services = InstalledExportServices();
  std::unique_ptr<language::ReportTableWriter> writer;
  if (services.make_writer != nullptr) writer = services.make_writer(code);
  if (writer == nullptr) runtime::ReportError(kNoWriter, code);
  writer->SetUnit(unit);
  const std::int64_t columns = ColumnCount(selection);
  const bool header = HasHeaderRow();
  const std::int64_t rows = RowCount(selection) + (header ? 1 : 0);
  RunningScope running;
  writer->Open(rows, columns);
  // The included source columns, in order.
  std::vector<std::int64_t> included;
  included.reserve(static_cast<std::size_t>(columns));
  for (std::int64_t c = 0; static_cast<std::int64_t>(included.size()) < columns && c < kSourceIndexLimit; ++c) {
    if (ColumnIncluded(selection, c)) included.push_back(c);
  }
  std::vector<std::string> names(included.size());
  std::vector<ExportCellFormat> formats(included.size());
  writer->BeginColumns();
  for (std::size_t k = 0; k < included.size(); ++k) {
    ColumnInfo(included[k], names[k], formats[k]);
    writer->ColumnSpec(static_cast<std::int64_t>(k), formats[k].width, ' ', formats[k].decimals);
  }
  writer->EndColumns();
  std::int64_t written = 0;
  if (header) {
    writer->BeginRow(0);
    writer->BeginCellSpecs();
    for (std::size_t k = 0; k < included.size(); ++k) writer->CellSpec(0, static_cast<std::int64_t>(k), formats[k].justify);
    writer->EndCellSpecs();
    for (std::size_t k = 0; k < included.size(); ++k) {
      writer->HeaderCell(static_cast<std::int64_t>(k), names[k].c_str(), 6, formats[k].width);
    }
    writer->EndRow(0);
    written = 1;
  }
  std::string text;
  double value = 0;
  int kind = kCellEmpty;
  ExportCellFormat format;
  std::int64_t found = 0;
  for (std::int64_t r = 0; found < rows - (header ? 1 : 0) && r < kSourceIndexLimit; ++r) {
    if (!RowIncluded(selection, r)) continue;
    ++found;
    writer->BeginRow(written);
    writer->BeginCellSpecs();
    for (std::size_t k = 0; k < included.size(); ++k) {
      Cell(r, included[k], text, value, kind, format);
      writer->CellSpec(written, static_cast<std::int64_t>(k), format.justify);
    }
    writer->EndCellSpecs();
    for (std::size_t k = 0; k < included.size(); ++k) {
      const auto column = static_cast<std::int64_t>(k);
      Cell(r, included[k], text, value, kind, format);
      switch (kind) {
        case kCellEmpty: writer->EmptyCell(written, column); break;
        case kCellText: writer->TextCell(written, column, text.c_str(), format.justify, column); break;
        case kCellInteger: writer->IntegerCell(written, column, static_cast<std::int64_t>(value), format.justify); break;
        default: writer->NumberCell(written, column, value, text.c_str(), format.justify); break;
      }
    }
    writer->EndRow(written);
    ++written;
  }
  writer->Finish();
  if (!leave_open) writer->Close();
  return true;
}

bool EExportDocument::ExportToFile(const std::string& chooser_title, int initial_code) {
  int code = initial_code == 1 ? g_last_export_code : initial_code;
  std::string path;
  // Without an installed chooser the framework's save chooser asks, and a path the unit
  // cannot hold whole is refused rather than cut short.
  const bool chosen = Chooser() ? Chooser()(chooser_title, code, path)
                                : choosers::ChooseSavePath(chooser_title, ExportFileTypes(), code, path,
                                                           sizeof(runtime::UNIT::file_name) - 1);
  if (!chosen || path.size() >= sizeof(runtime::UNIT::file_name)) return false;
  g_last_export_code = code;
  bool selection = false;
  const std::int64_t selected = SelectedItems();
  if (selected > 0 && selected < TotalItems())
    selection = Question() ? Question()("Selection Only?") : AskYesNoCancel("Selection Only?") == Answer::kYes;
  ExportFormatRow row;
  const ExportServices& services = InstalledExportServices();
  // A type without its row of the format table is refused with a numbered error.
  if (services.find_format == nullptr || !services.find_format(code, row)) runtime::ReportError(kNoFormatRow, code);
  runtime::UNIT unit("EXPORT");
  std::snprintf(unit.file_name, sizeof unit.file_name, "%s", path.c_str());
  OpenUnitScope close_unit(unit);
  // Written beside the old file, which the close replaces only when every write succeeded.
  runtime::OpenUnitOrFail(&unit, runtime::kModeWrite | runtime::kModeCreate | runtime::kModeReplace |
                                     (row.binary ? runtime::kModeBinary : 0), code);
  ExportThroughWriter(code, &unit, selection, false);
  unit.device->Flush();
  unit.device->CommitReplacement();
  return true;
}

bool EExportDocument::CopyInFormat(int code) {
  clipboard::ClipboardSession session(true);
  if (!session.IsOpen()) return false;
  runtime::MEMORYUNIT unit("copy");
  ExportThroughWriter(code, &unit, true, false);
  return clipboard::SetClipboardText(Bytes(unit));
}

bool EExportDocument::CopyAllFormats() {
  clipboard::ClipboardSession session(true);
  if (!session.IsOpen()) return false;
  RunningScope running;
  // Writer code and clipboard code, in the order they go on the clipboard.
  constexpr std::pair<int, int> kFormats[] = {{124, 5}, {kWriterText, 0}, {122, 10}, {127, 4},
                                             {131, 11}, {136, 12}, {125, 8}, {129, 7}};
  for (const auto& [writer_code, clipboard_code] : kFormats) {
    runtime::MEMORYUNIT unit("copy");
    ExportThroughWriter(writer_code, &unit, true, false);
    if (!clipboard::ClipboardPutFormat(clipboard_code, Bytes(unit))) return false;
  }
  return true;
}

}  // namespace quob::framework::exporting

#include "app/reports/qt/report_window.h"

#include <QMdiSubWindow>
#include <algorithm>
#include <cstdio>

#include "datawindows/dialogs/data_import_dialog.h"
#include "framework/table/qt/table_widget.h"
#include "framework/ui_request.h"
#include "instructions/transform/report_output.h"
#include "language/spreadreport.h"
#include "runtime/memory/memory_manager.h"

namespace quob::reports {

namespace fw = framework;
namespace tbl = framework::table;

namespace {

DesktopReportWindows* g_desktop = nullptr;

bool OpenOnDesktop(const language::SPREADREPORT& report, const char* title) {
  return g_desktop != nullptr && g_desktop->Open(report, title);
}

}  // namespace

ReportTable::~ReportTable() { language::DeleteObject(report_); }

void ReportTable::TableSize(std::int64_t& n_rows, std::int64_t& n_columns) const {
  n_rows = report_->RowCount();
  n_columns = report_->ColumnCount();
}

int ReportTable::GetCell(std::int64_t row, std::int64_t column, char* text, tbl::TableCellFormat& format) {
  language::CellDisplay cell;
  if (!report_->CellText(row, column, cell)) return tbl::kCellCovered;
  std::snprintf(text, tbl::kCellTextSize, "%s", cell.text);
  format.alignment = static_cast<std::uint32_t>(cell.justify);
  format.decimals = cell.decimal_width;
  format.span_end = cell.span_end;
  return tbl::kCellText;
}

void ReportTable::ColumnHeader(std::int64_t column, char* text, int& alignment) {
  language::StyleRecord style;
  report_->GetColumnStyle(column, style);
  std::snprintf(text, tbl::kCellTextSize, "%s", style.header);
  alignment = 2;
}

int ReportTable::ColumnWidth(std::int64_t column) const {
  std::int64_t width = 0;
  char typical = 'm';
  std::int32_t stored = -1;
  report_->ColumnWidthInfo(column, width, typical, stored);
  if (stored > 0) return stored;
  // Copies of the typical character of the display font, and a character's margin.
  const int unit = char_width > 0 ? char_width : 8;
  return static_cast<int>(std::clamp<std::int64_t>(width + 1, 2, 256)) * unit;
}

ReportDocument::~ReportDocument() { delete widget.data(); }

void ReportTable::Refilled() {
  if (!laid_out) return;
  UpdateScrollRanges();
  InvalidateDataArea();
}

bool ReportDocument::Merge() {
  if (!datawindows::ImportDataIntoReport(table.Report())) return false;
  table.Refilled();
  return true;
}

bool ReportDocument::Close() {
  if (!CloseRequest()) return false;
  closing = true;
  owner_.Closed(*this);
  return true;
}

ReportWindows::ReportWindows(fw::EApplication& application, fw::qt::QtWindowSystem& windows)
    : application_(application), windows_(windows) {}

ReportWindows::~ReportWindows() {
  for (auto& document : shown_)
    if (!document->closing) application_.RemoveDocument(document.get());
}

bool ReportWindows::Open(const language::SPREADREPORT& report, const char* title) {
  // The copy is made while the caller's report is still its own; the window on the
  // user-interface thread, the caller waiting.
  language::SPREADREPORT* copy = language::SPREADREPORT::CreateCopy(runtime::kLockedKind, report);
  bool opened = false;
  fw::SendUiRequest({[&] { opened = OpenCopy(copy, title); }, fw::UiRequestMode::kBlocking});
  return opened;
}

bool ReportWindows::OpenCopy(language::SPREADREPORT* copy, const char* title) {
  auto document = std::make_unique<ReportDocument>(*this, copy);  // owns the copy from here
  ReportDocument* made = document.get();
  if (!windows_.MakeDocumentWindow(made, application_.Documents().empty())) return false;
  QMdiSubWindow* sub = windows_.WindowOf(made);
  made->widget = new tbl::qt::TableWidget(nullptr, made->table);
  sub->setWidget(made->widget);
  const char* caption = title != nullptr && *title != '\0' ? title : copy->Title();
  made->SetTitle(caption);
  windows_.SetCaption(made, caption);
  application_.AddDocument(made);
  shown_.push_back(std::move(document));
  sub->show();
  application_.ActivateDocument(made);
  return true;
}

void ReportWindows::Closed(ReportDocument& document) {
  auto found = std::find_if(shown_.begin(), shown_.end(), [&](const auto& d) { return d.get() == &document; });
  if (found == shown_.end()) return;
  // The frame is still inside the document's Close: it goes after that returns.
  ReportDocument* gone = found->release();
  shown_.erase(found);
  windows_.Post([gone] { delete gone; });
}

DesktopReportWindows::DesktopReportWindows(fw::EApplication& application, fw::qt::QtWindowSystem& windows)
    : ReportWindows(application, windows), kept_(transform::InstalledReportHooks().open_window) {
  g_desktop = this;
  transform::InstalledReportHooks().open_window = &OpenOnDesktop;
}

DesktopReportWindows::~DesktopReportWindows() {
  transform::InstalledReportHooks().open_window = kept_;
  g_desktop = nullptr;
}

}  // namespace quob::reports

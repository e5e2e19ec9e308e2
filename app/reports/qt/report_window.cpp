/*
 * Shows reports in MDI document windows and connects them to the hooks through which programs
 * output reports. A report from a program is copied on the user-interface thread while the caller
 * waits; one from a file is loaded first, and both then go through Show, which builds the window
 * and registers the document. ReportWindows owns the documents in shown_ until Close hands one
 * back through Closed, which defers its deletion. DesktopReportWindows swaps the hooks in and puts
 * the earlier ones back.
 */
#include "app/reports/qt/report_window.h"

#include <QMdiSubWindow>
#include <algorithm>

#include "app/reports/remembered_reports.h"
#include "app/reports/report_format_dialog.h"
#include "framework/qt/document_subwindow.h"
#include "framework/table/qt/table_popup_menu.h"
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

// Lets the plain function hook reach the object; set only between DesktopReportWindows'
// constructor and destructor.
DesktopReportWindows* g_desktop = nullptr;

bool OpenOnDesktop(const language::SPREADREPORT& report, const char* title) {
  return g_desktop != nullptr && g_desktop->Open(report, title);
}

// The list belongs to the user-interface thread: a copy is posted there and remembered.
void RememberOnDesktop(const language::SPREADREPORT& report) {
  // The posted request may run after the caller has deleted its report, so it carries its own
  // copy. Remember copies again, hence the delete afterwards.
  language::SPREADREPORT* copy = language::SPREADREPORT::CreateCopy(runtime::kLockedKind, report);
  fw::SendUiRequest({[copy] {
                       TheRememberedReports().Remember(*copy);
                       language::DeleteObject(copy);
                     },
                     fw::UiRequestMode::kPosted});
}

}  // namespace

// The QPointer is null if Qt has already deleted the widget with its window, and deleting null
// does nothing. This body runs before the base destructor, so the view never outlives its table.
ReportDocument::~ReportDocument() { delete widget.data(); }

bool ReportDocument::Merge() {
  if (!datawindows::ImportDataIntoReport(Report())) return false;
  GridChanged();
  return true;
}

bool ReportDocument::Close() {
  if (!CloseRequest()) return false;
  closing = true;
  owner_.Closed(*this);
  return true;
}

ReportWindows::ReportWindows(fw::EApplication& application, fw::qt::QtWindowSystem& windows)
    : application_(application), windows_(windows) {
  tbl::qt::InstallTablePopupMenu();
}

ReportWindows::~ReportWindows() {
  // Documents are deregistered while they still exist; shown_ destroys them after this body.
  for (auto& document : shown_)
    if (!document->closing) application_.RemoveDocument(document.get());
}

bool ReportWindows::Open(const language::SPREADREPORT& report, const char* title) {
  // The window copies the caller's report on the user-interface thread, the caller waiting.
  bool opened = false;
  // Capturing locals by reference relies on kBlocking: the request finishes before this frame
  // returns.
  fw::SendUiRequest({[&] { opened = Show(std::make_unique<ReportDocument>(*this, report), title); },
                     fw::UiRequestMode::kBlocking});
  return opened;
}

bool ReportWindows::OpenFile(const std::string& path) {
  auto document = std::make_unique<ReportDocument>(*this);
  // Loading comes before Show, so an unreadable file leaves no window behind.
  if (!document->LoadFile(path)) return false;
  return Show(std::move(document), nullptr);
}

bool ReportWindows::Show(std::unique_ptr<ReportDocument> document, const char* title) {
  // The raw pointer stays valid after the unique_ptr moves into shown_, since the document itself
  // doesn't move.
  ReportDocument* made = document.get();
  if (!windows_.MakeDocumentWindow(made, application_.Documents().empty())) return false;
  QMdiSubWindow* sub = windows_.WindowOf(made);
  made->widget = new tbl::qt::TableWidget(nullptr, *made);
  framework::qt::ReplaceCanvas(*sub, made->widget);
  // A null or empty title falls back to the report's own.
  const char* caption = title != nullptr && *title != '\0' ? title : made->Report().Title();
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
  // After release the erased entry is an empty pointer, so erasing destroys no document.
  shown_.erase(found);
  windows_.Post([gone] { delete gone; });
}

DesktopReportWindows::DesktopReportWindows(fw::EApplication& application, fw::qt::QtWindowSystem& windows)
    : ReportWindows(application, windows),
      kept_(transform::InstalledReportHooks().open_window),
      kept_remember_(transform::InstalledReportHooks().remember) {
  g_desktop = this;
  RegisterReportFormatDialog();
  SetReportFormatDialog(&RunReportFormatDialog);
  transform::InstalledReportHooks().open_window = &OpenOnDesktop;
  transform::InstalledReportHooks().remember = &RememberOnDesktop;
}

DesktopReportWindows::~DesktopReportWindows() {
  // The hooks are restored before g_desktop is cleared; the base destructor then handles windows
  // still open.
  transform::InstalledReportHooks().open_window = kept_;
  transform::InstalledReportHooks().remember = kept_remember_;
  SetReportFormatDialog(nullptr);
  g_desktop = nullptr;
}

}  // namespace quob::reports

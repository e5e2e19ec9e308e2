// The desktop's list windows in the MDI area.
#include "app/qt/list_windows.h"

#include <QMdiSubWindow>

#include "datawindows/native_data_document.h"
#include "datawindows/qt/browser_windows.h"
#include "framework/qt/document_subwindow.h"

namespace quob::app::qt {

namespace {
// The browser hook captures nothing and finds the live object through this pointer; a newly
// constructed object replaces the previous one here.
DesktopListWindows* g_desktop_lists = nullptr;
}

// A refused request leaves the window and its registration untouched. Closed only posts the
// deletion, so this object is still valid when the function returns.
bool ListWindowDocument::Close() {
  if (!CloseRequest()) return false;
  owner_.Closed(this);
  return true;
}

namespace {
// Null both without a view and for a view whose lines are no series list, so callers need a single
// check.
datawindows::EDataDocument* SeriesListOf(const datawindows::qt::ListLinesView* view) {
  return view != nullptr ? view->Lines().SeriesList() : nullptr;
}
}  // namespace

void ListWindowDocument::Copy() {
  if (datawindows::EDataDocument* list = SeriesListOf(view_); list != nullptr && HasSelection())
    datawindows::CopyListSeries(*list);
}

bool ListWindowDocument::Export() {
  datawindows::EDataDocument* list = SeriesListOf(view_);
  if (list == nullptr || !HasSelection()) return false;
  list->ExportCommand();
  // True means the command was run, not that anything was written.
  return true;
}

bool ListWindowDocument::CanCopy() const { return HasSelection(); }

bool ListWindowDocument::HasSelection() const {
  const datawindows::EDataDocument* list = SeriesListOf(view_);
  return list != nullptr && list->SelectedCountOfLines() > 0;
}

DesktopListWindows::DesktopListWindows(framework::EApplication& application, framework::qt::QtWindowSystem& windows)
    : application_(application), windows_(windows) {
  g_desktop_lists = this;
  datawindows::qt::InstallBrowserWindows([](std::unique_ptr<datawindows::qt::ListLinesView> view, const std::string& title) {
    if (g_desktop_lists != nullptr) g_desktop_lists->Show(std::move(view), title);
  });
}

DesktopListWindows::~DesktopListWindows() {
  // The hook goes before the pointer it reads, and the documents leave the application's list
  // before the map destroys them.
  datawindows::qt::InstallBrowserWindows(nullptr);
  g_desktop_lists = nullptr;
  for (auto& [window, document] : shown_) application_.RemoveDocument(document.get());
}

void DesktopListWindows::Show(std::unique_ptr<datawindows::qt::ListLinesView> view, const std::string& title) {
  Show(std::move(view), title, std::make_unique<ListWindowDocument>(*this));
}

bool DesktopListWindows::Show(std::unique_ptr<datawindows::qt::ListLinesView> view, const std::string& title,
                              std::unique_ptr<ListWindowDocument> document, bool show) {
  ListWindowDocument* made = document.get();
  made->SetTitle(title);
  // On refusal both unique pointers still own their objects, so returning here frees the document
  // and the view.
  if (!windows_.MakeDocumentWindow(made, false)) return false;
  QMdiSubWindow* sub = windows_.WindowOf(made);
  // The document keeps a plain pointer, taken before ownership of the view is released to the
  // sub-window below.
  made->SetView(view.get());
  view->context_menu = [made](QPoint screen) { made->ContextMenu({screen.x(), screen.y()}); };
  framework::qt::ReplaceCanvas(*sub, view.release());  // the sub-window owns the view, the view its list
  windows_.SetCaption(made, title);
  application_.AddDocument(made);
  // From here the map owns the document; the application and the window system were given only its
  // address.
  shown_[made] = std::move(document);
  sub->show();
  // Activation comes last, when the window is shown and its document is registered.
  if (show) application_.ActivateDocument(made);
  return true;
}

void DesktopListWindows::Closed(ListWindowDocument* document) {
  auto found = shown_.find(document);
  // A document not in the map, such as one already closed, is ignored, which prevents a second
  // deletion.
  if (found == shown_.end()) return;
  // Ownership is released before the entry is erased; otherwise erasing would delete the document
  // during its own Close. The posted call captures just the document, so it does not depend on
  // this object.
  ListWindowDocument* gone = found->second.release();
  shown_.erase(found);
  // The frame is still inside the document's Close: it goes after that returns.
  windows_.Post([gone] { delete gone; });
}

}  // namespace quob::app::qt

/*
 * Carries the graph service's calls over to the user-interface thread, where a map ties each graph
 * window to its frame document. Opened makes the entry and Closed takes it out; calls that need
 * the document look it up in between and do nothing without one. DesktopGraphWindows joins these
 * views to a graph service and installs that service for its own lifetime.
 */
#include "app/graphwindows/qt/qt_graph_window_views.h"

#include <QMdiSubWindow>
#include <QScreen>
#include <QGuiApplication>
#include <cmath>

#include "app/graphwindows/qt/graph_printing.h"
#include "app/graphwindows/qt/graph_window_widget.h"
#include "app/headless_graph_windows.h"
#include "framework/qt/document_subwindow.h"
#include "framework/qt/qt_text.h"
#include "framework/ui_request.h"

namespace quob::graphwindows {

namespace {

// Runs the work on the user-interface thread and waits for it.
void OnUiThread(std::function<void()> work) {
  // Blocking lets the work capture references: the caller's window stays valid until the work has
  // run.
  framework::SendUiRequest({std::move(work), framework::UiRequestMode::kBlocking});
}

double DotsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
}

}  // namespace

QtGraphWindowViews::QtGraphWindowViews(framework::EApplication& application, framework::qt::QtWindowSystem& windows)
    : application_(application), windows_(windows) {}

QtGraphWindowViews::~QtGraphWindowViews() {
  // Documents still shown leave the application's list before the map frees them, so that it keeps
  // no dangling pointers.
  for (auto& [window, document] : shown_) {
    if (!document->closing) application_.RemoveDocument(document.get());
  }
}

GraphFrameDocument* QtGraphWindowViews::DocumentOf(const GraphWindowDocument& window) const {
  auto found = shown_.find(&window);
  return found == shown_.end() ? nullptr : found->second.get();
}

void QtGraphWindowViews::Opened(GraphWindowDocument& window) {
  OnUiThread([this, &window] {
    // A repeated call for a window already shown adds no second document.
    if (documents_ == nullptr || DocumentOf(window) != nullptr) return;
    auto document = std::make_unique<GraphFrameDocument>(*documents_, window);
    GraphFrameDocument* made = document.get();
    // The flag is true while no other graph window is shown. On failure the unique_ptr frees the
    // document, and neither the map nor the application has seen it.
    if (!windows_.MakeDocumentWindow(made, shown_.empty())) return;
    QMdiSubWindow* sub = windows_.WindowOf(made);
    auto* widget = new GraphWindowWidget(*documents_, window);
    framework::qt::ReplaceCanvas(*sub, widget);
    made->SetWidget(widget);
    application_.AddDocument(made);
    // Moving the pointer leaves the object where it is, so the address already given to the
    // application stays valid.
    shown_[&window] = std::move(document);
    sub->show();
  });
}

void QtGraphWindowViews::Retitled(GraphWindowDocument& window) {
  OnUiThread([this, &window] {
    if (GraphFrameDocument* document = DocumentOf(window)) windows_.SetCaption(document, window.title);
  });
}

void QtGraphWindowViews::Resize(GraphWindowDocument& window, double width, double height) {
  OnUiThread([this, &window, width, height] {
    GraphFrameDocument* document = DocumentOf(window);
    QMdiSubWindow* sub = document != nullptr ? windows_.WindowOf(document) : nullptr;
    if (sub == nullptr || document->Widget() == nullptr) return;
    // The client area measures the recorded page at the screen's resolution; the window
    // takes its frame around that.
    const double dpi = DotsPerInch();
    // Inches times dots per inch, rounded: a 4 by 3 inch page at 96 dpi asks for 384 by 288
    // pixels.
    const QSize client(static_cast<int>(std::lround(width * dpi)), static_cast<int>(std::lround(height * dpi)));
    document->Widget()->SetPreferredSize(client);
    sub->adjustSize();
  });
}

void QtGraphWindowViews::Shown(GraphWindowDocument& window) {
  OnUiThread([this, &window] {
    GraphFrameDocument* document = DocumentOf(window);
    if (document == nullptr) return;
    // The old picture may have the right size already, so without this the new graph would not be
    // played.
    if (document->Widget() != nullptr) document->Widget()->Invalidate();
    windows_.ShowDocument(document, framework::DocumentShow::kActivate);
    application_.ActivateDocument(document);
  });
}

void QtGraphWindowViews::Print(GraphWindowDocument& window) {
  OnUiThread([this, &window] {
    if (documents_ != nullptr) PrintGraphWindow(*documents_, window, DrawGraphOnPrinter);
  });
}

void QtGraphWindowViews::Closed(GraphWindowDocument& window) {
  OnUiThread([this, &window] {
    auto found = shown_.find(&window);
    if (found == shown_.end()) return;
    // The entry goes first, so a nested Closed for the same window finds nothing and cannot remove
    // the document twice.
    std::unique_ptr<GraphFrameDocument> document = std::move(found->second);
    shown_.erase(found);
    // A window the frame is closing leaves the lists by itself; others are taken out here.
    if (!document->closing) application_.RemoveDocument(document.get());
    // The frame may still be inside the document's Close: it goes after that returns.
    GraphFrameDocument* gone = document.release();
    windows_.Post([gone] { delete gone; });
  });
}

// The views are built first because the service takes a reference to them; they get its address in
// the body. The previously installed service is read into kept_ before the body replaces it.
DesktopGraphWindows::DesktopGraphWindows(framework::EApplication& application, framework::qt::QtWindowSystem& windows)
    : views_(application, windows),
      documents_(views_,
                 [](GraphWindowDocument& window, const char* path, int format_code) {
                   app::HeadlessGraphs().ExportGraphFile(&window, path, format_code, true);
                 }),
      kept_(graphics::InstalledGraphWindowService()) {
  views_.SetDocuments(&documents_);
  documents_.SetInteractive(true);
  graphics::InstalledGraphWindowService() = &documents_;
}

// Runs before the members are destroyed, so the installed pointer no longer names documents_ when
// that goes.
DesktopGraphWindows::~DesktopGraphWindows() { graphics::InstalledGraphWindowService() = kept_; }

}  // namespace quob::graphwindows

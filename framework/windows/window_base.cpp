// Making, captioning and removing a document's child window on the user-interface thread.
#include "framework/windows/window_base.h"

#include <atomic>

#include "framework/application.h"
#include "framework/document.h"

namespace quob::framework::windows {

namespace {
constexpr int kWindowRefused = 4920;
constexpr std::size_t kTitleLength = 79;
constexpr std::size_t kTagLength = 17;
std::atomic<int> open_count{0};
}  // namespace

void EWindow::OnUiThread(const std::function<void()>& work) {
  if (windows_->OnUiThread())
    work();
  else
    windows_->Send(work);
}

EWindow::EWindow(WindowSystem& windows, EDocument* document) { MakeChildWindow(windows, document); }

void EWindow::MakeChildWindow(WindowSystem& windows, EDocument* document) {
  if (windows_) return;
  bool made = false;
  // The count is read and raised on the user-interface thread, so that the first window
  // of a run is decided there.
  auto make = [&] {
    made = windows.MakeDocumentWindow(document, open_count.load() == 0);
    if (made) open_count.fetch_add(1);
  };
  if (windows.OnUiThread())
    make();
  else
    windows.Send(make);
  if (!made) EApplication::ThrowError(kWindowRefused);
  windows_ = &windows;
  document_ = document;
  RefreshTitle();
}

EWindow::~EWindow() {
  if (!windows_) return;
  OnUiThread([this] {
    windows_->RemoveDocumentWindow(document_);
    open_count.fetch_sub(1);
  });
}

void EWindow::Activate() {
  // A window object made as a document's base knows its document without a child window.
  EDocument* document = document_ ? document_ : dynamic_cast<EDocument*>(this);
  EApplication* app = EApplication::Current();
  if (!document || !app) return;
  auto activate = [&] {
    app->ActivateDocument(document);
    if (windows_) {
      windows_->ShowDocument(document, DocumentShow::kActivate);
    } else if (app->Windows().OnUiThread()) {
      // A document shown without a window object of its own (a graph window) is raised by the
      // application's window system: the frame's active window, its tool bar and menus agree.
      app->Windows().ShowDocument(document, DocumentShow::kActivate);
    }
  };
  if (!windows_ || windows_->OnUiThread())
    activate();
  else
    windows_->Send(activate);
}

void EWindow::SetTitle(const std::string& title) {
  title_ = title.substr(0, kTitleLength);
  RefreshTitle();
}

void EWindow::SetTitleTag(const std::string& tag) {
  tag_ = tag.substr(0, kTagLength);
  RefreshTitle();
}

std::string EWindow::DisplayTitle() const { return tag_.empty() ? title_ : title_ + "{" + tag_ + "}"; }

int EWindow::OpenCount() { return open_count.load(); }

void EWindow::RefreshTitle() {
  if (!windows_) return;
  const std::string caption = DisplayTitle();
  OnUiThread([&] { windows_->SetCaption(document_, caption); });
}

}  // namespace quob::framework::windows

// Making, captioning and removing a document's child window on the user-interface thread.
#include "framework/windows/window_base.h"

#include <atomic>

#include "framework/application.h"

namespace quob::framework::windows {

namespace {
constexpr int kWindowRefused = 4920;
constexpr std::size_t kTitleLength = 79;
constexpr std::size_t kTagLength = 17;
std::atomic<int> open_count{0};
}  // namespace

void EWindow::OnUiThread(const std::function<void()>& work) {
  if (windows_.OnUiThread())
    work();
  else
    windows_.Send(work);
}

EWindow::EWindow(WindowSystem& windows, EDocument* document) : windows_(windows), document_(document) {
  bool made = false;
  // The count is read and raised on the user-interface thread, so that the first window
  // of a run is decided there.
  OnUiThread([&] {
    made = windows_.MakeDocumentWindow(document_, open_count.load() == 0);
    if (made) open_count.fetch_add(1);
  });
  if (!made) EApplication::ThrowError(kWindowRefused);
  RefreshTitle();
}

EWindow::~EWindow() {
  OnUiThread([this] {
    windows_.RemoveDocumentWindow(document_);
    open_count.fetch_sub(1);
  });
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
  const std::string caption = DisplayTitle();
  OnUiThread([&] { windows_.SetCaption(document_, caption); });
}

}  // namespace quob::framework::windows

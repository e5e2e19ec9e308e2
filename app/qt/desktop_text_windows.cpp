#include "app/qt/desktop_text_windows.h"

#include <Qsci/qsciscintilla.h>

#include <QMdiSubWindow>
#include <algorithm>
#include <cstdio>

#include "app/runs/run_control.h"
#include "app/runs/run_windows.h"
#include "app/start_files.h"
#include "runtime/settings/settings_table.h"

namespace quob::app::qt {

namespace {
bool IsTextKind(int kind) { return (kind >= 1 && kind <= 5) || kind == 8; }
}  // namespace

//! A program window whose widget fills its MDI sub-window; its close is told to the owner.
class DesktopTextWindows::Window : public runs::qt::QtProgramWindow {
 public:
  explicit Window(DesktopTextWindows& windows) : owner_(windows) {}
  //! The sub-window in the MDI area, its canvas replaced by the editor widget.
  void MakeIn(framework::qt::QtWindowSystem& windows) {
    MakeChildWindow(windows, this);
    QMdiSubWindow* sub = windows.WindowOf(this);
    QWidget* canvas = sub->widget();
    sub->setWidget(&Widget());
    delete canvas;
  }
  //! The run's tool codes (9 to 15).
  bool DoAction(int code) override { return DoWindowToolCommand(code) || QtProgramWindow::DoAction(code); }
  bool Close() override {
    if (!QtProgramWindow::Close()) return false;
    // The widget belongs to the window, not to the sub-window the frame deletes.
    if (QMdiSubWindow* sub = owner_.windows_.WindowOf(this)) sub->setWidget(nullptr);
    owner_.Closed(this);
    return true;
  }

 private:
  DesktopTextWindows& owner_;
};

DesktopTextWindows::DesktopTextWindows(QUOBAppl& application, framework::qt::QtWindowSystem& windows)
    : application_(application), windows_(windows), kept_opener_(application.open_window),
      closing_(std::make_shared<std::vector<std::unique_ptr<Window>>>()) {
  application_.open_window = [this](const std::string& path, int kind, bool show) {
    if (IsTextKind(kind)) return Open(path, kind, show);
    return kept_opener_ && kept_opener_(path, kind, show);
  };
  runs::GetRunWindows().make_window = [this] { return MakeWindow(); };
}

DesktopTextWindows::~DesktopTextWindows() {
  runs::GetRunWindows().make_window = nullptr;
  application_.open_window = kept_opener_;
  closing_->clear();
  open_.clear();
}

runs::QUOBTextDocument* DesktopTextWindows::MakeWindow() {
  auto window = std::make_unique<Window>(*this);
  window->MakeIn(windows_);
  open_.push_back(std::move(window));
  return open_.back().get();
}

bool DesktopTextWindows::Open(const std::string& path, int kind, bool show) {
  if (!IsTextKind(kind)) return false;
  std::FILE* stream = std::fopen(path.c_str(), "rb");
  if (stream == nullptr) {
    application_.Alert(("Can't Open " + path).c_str());
    return false;
  }
  framework::EDocument* active = application_.Active();
  runs::QUOBTextDocument* window = MakeWindow();
  window->LoadFile(stream, path);
  std::fclose(stream);
  // The new sub-window took the activation; without show it goes back.
  if (show) window->Activate();
  else if (active != nullptr) active->Activate();
  return true;
}

void DesktopTextWindows::OpenAtStart() {
  const bool any = OpenStartFiles(application_);
  runtime::StartupSettings& settings = runtime::Settings();
  const int new_wind = settings.new_wind;
  if (any) {
    application_.Documents().front()->Activate();
    settings.new_wind = 0;  // the files given are the input windows: no new one
  }
  runs::OpenStartWindows();
  settings.new_wind = new_wind;
}

std::vector<runs::qt::QtProgramWindow*> DesktopTextWindows::Windows() const {
  std::vector<runs::qt::QtProgramWindow*> windows;
  for (const auto& window : open_) windows.push_back(window.get());
  return windows;
}

void DesktopTextWindows::Closed(Window* window) {
  auto found = std::find_if(open_.begin(), open_.end(), [window](const auto& w) { return w.get() == window; });
  if (found == open_.end()) return;
  closing_->push_back(std::move(*found));
  open_.erase(found);
  // The frame is still inside the window's close: it goes after that returns, unless this
  // object went first and took it along.
  std::weak_ptr<std::vector<std::unique_ptr<Window>>> closing = closing_;
  windows_.Post([closing, window] {
    if (auto list = closing.lock())
      std::erase_if(*list, [window](const auto& w) { return w.get() == window; });
  });
}

}  // namespace quob::app::qt

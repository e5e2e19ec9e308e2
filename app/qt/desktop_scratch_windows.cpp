/*
 * Creates scratch windows inside the MDI area and owns them from creation until after their close.
 * Create makes the sub-window, puts the window in the open list, then binds it. A close that
 * succeeds goes through Window::Close to Closed, which hands the window over to the shared
 * retiring list. The command hook at the end routes the menu command here.
 */
#include "app/qt/desktop_scratch_windows.h"

#include <Qsci/qsciscintilla.h>

#include <QMdiSubWindow>
#include <algorithm>

#include "app/qt/retired_windows.h"
#include "framework/qt/document_subwindow.h"

namespace quob::app::qt {

namespace {
constexpr int kCreateScratchCommand = 10708;
}  // namespace

//! A scratch window whose widget fills its MDI sub-window; its close is told to the owner.
class DesktopScratchWindows::Window : public runs::qt::QtScratchWindow {
 public:
  explicit Window(DesktopScratchWindows& windows) : owner_(windows) {}
  void MakeIn(framework::qt::QtWindowSystem& windows) {
    // The sub-window has to exist first: WindowOf's result is dereferenced on the next line.
    MakeChildWindow(windows, this);
    framework::qt::ReplaceCanvas(*windows.WindowOf(this), &Widget());
  }
  //! The run's tool codes (9 to 15).
  bool DoAction(int code) override { return DoWindowToolCommand(code) || QtScratchWindow::DoAction(code); }
  bool Close() override {
    // A refused close stops here, with the widget still in place and the owner not told.
    if (!QtScratchWindow::Close()) return false;
    // The widget belongs to the window, not to the sub-window the frame deletes.
    if (QMdiSubWindow* sub = owner_.windows_.WindowOf(this)) sub->setWidget(nullptr);
    owner_.Closed(this);
    return true;
  }

 private:
  DesktopScratchWindows& owner_;
};

DesktopScratchWindows::DesktopScratchWindows(QUOBAppl& application, framework::qt::QtWindowSystem& windows)
    : application_(application), windows_(windows), closing_(std::make_shared<std::vector<std::unique_ptr<Window>>>()) {}

DesktopScratchWindows::~DesktopScratchWindows() {
  // The list is shared, so another holder could outlive this object; emptying it here leaves no
  // window with a dangling owner_.
  closing_->clear();
  open_.clear();
}

runs::qt::QtScratchWindow* DesktopScratchWindows::Create() {
  auto window = std::make_unique<Window>(*this);
  window->MakeIn(windows_);
  Window* made = window.get();
  open_.push_back(std::move(window));
  if (!runs::BindScratchWindow(*made)) {
    made->CloseRequest();
    application_.RemoveDocument(made);
    open_.pop_back();
    return nullptr;
  }
  windows_.SetCaption(made, made->Title());
  made->Activate();
  made->Widget().setFocus();
  return made;
}

std::vector<runs::qt::QtScratchWindow*> DesktopScratchWindows::Windows() const {
  std::vector<runs::qt::QtScratchWindow*> out;
  for (const auto& w : open_) out.push_back(w.get());
  return out;
}

void DesktopScratchWindows::Closed(Window* window) { RetireClosedWindow(open_, closing_, window, windows_); }

void InstallScratchCommand(QUOBAppl& application, DesktopScratchWindows& scratches) {
  // Copied before the assignment below replaces it, and captured by value; scratches is captured
  // by reference and must outlive the hook.
  auto others = application.window_command;
  application.window_command = [&scratches, others](int command) {
    if (command == kCreateScratchCommand) {
      scratches.Create();
      // 10708 counts as handled even when Create returned null.
      return true;
    }
    return others && others(command);
  };
}

}  // namespace quob::app::qt

#include "app/qt/desktop_text_windows.h"

#include <Qsci/qsciscintilla.h>

#include <QMdiSubWindow>
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "app/editor/qt/document_editor.h"
#include "app/qt/retired_windows.h"
#include "app/runs/run_control.h"
#include "app/runs/run_windows.h"
#include "app/start_files.h"
#include "framework/qt/document_subwindow.h"
#include "runtime/settings/settings_table.h"

namespace quob::app::qt {

namespace {
bool IsTextKind(int kind) { return (kind >= 1 && kind <= 5) || kind == 8; }
}  // namespace

//! A program window whose widget fills its MDI sub-window; its close is told to the owner.
class DesktopTextWindows::Window : public runs::qt::QtProgramWindow {
 public:
  Window(DesktopTextWindows& windows, runs::TextWindowKind kind) : QtProgramWindow(kind), owner_(windows) {}
  //! The sub-window in the MDI area, its canvas replaced by the editor widget.
  void MakeIn(framework::qt::QtWindowSystem& windows) {
    MakeChildWindow(windows, this);
    framework::qt::ReplaceCanvas(*windows.WindowOf(this), &Widget());
  }
  //! 10701, "Create New View": a second window on this window's text.
  bool OtherCommand(int command) override {
    if (command == kNewViewCommand) return owner_.NewView(*this) != nullptr;
    return QtProgramWindow::OtherCommand(command);
  }
  bool Close() override {
    if (!QtProgramWindow::Close()) return false;
    // The widget belongs to the window, not to the sub-window the frame deletes.
    if (QMdiSubWindow* sub = owner_.windows_.WindowOf(this)) sub->setWidget(nullptr);
    owner_.Closed(this);
    return true;
  }

  //! A window over a project item writes no file: its text is saved with the project,
  //! which the window tells.
  bool Save() override {
    if (WindowKind() != runs::TextWindowKind::kProjectItem) return QtProgramWindow::Save();
    SetModified(false);
    if (item_saved) item_saved();
    return true;
  }
  std::shared_ptr<editor::IEditor> project_text;  //!< the text an item shares with the window
  std::function<void()> item_saved;               //!< the project's window marked modified

 private:
  static constexpr int kNewViewCommand = 10701;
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

runs::QUOBTextDocument* DesktopTextWindows::MakeWindow(runs::TextWindowKind kind) {
  auto window = std::make_unique<Window>(*this, kind);
  window->MakeIn(windows_);
  open_.push_back(std::move(window));
  return open_.back().get();
}

runs::QUOBTextDocument* DesktopTextWindows::OpenSharing(const std::shared_ptr<editor::IEditor>& text,
                                                        runs::TextWindowKind kind, const std::string& title,
                                                        std::function<void()> saved) {
  if (!text || text->Document() == nullptr) return nullptr;
  auto* window = static_cast<Window*>(MakeWindow(kind));
  if (!window->Editor().UseDocumentOf(*text)) {
    window->Close();
    return nullptr;
  }
  window->project_text = text;
  window->item_saved = std::move(saved);
  window->SetFileName(title);
  window->SetModified(false);
  window->Activate();
  return window;
}

runs::QUOBTextDocument* DesktopTextWindows::NewView(runs::QUOBTextDocument& of) {
  if (of.Editor().Document() == nullptr) return nullptr;
  auto* window = static_cast<Window*>(MakeWindow());
  window->Editor().UseDocumentOf(of.Editor());
  if (auto* shown = dynamic_cast<Window*>(&of)) window->project_text = shown->project_text;
  window->SetFileName(of.FileName());
  window->untitled = of.Untitled();
  window->Activate();
  return window;
}

runs::QUOBTextDocument* DesktopTextWindows::WindowShowing(const editor::IEditor& text) const {
  void* document = text.Document();
  if (document == nullptr) return nullptr;
  for (const auto& window : open_)
    if (window->Editor().Document() == document) return window.get();
  return nullptr;
}

std::shared_ptr<editor::IEditor> DesktopTextWindows::ProjectText(runs::QUOBTextDocument& window) {
  auto found = std::find_if(open_.begin(), open_.end(), [&window](const auto& w) { return w.get() == &window; });
  if (found == open_.end()) return nullptr;
  Window& shown = **found;
  if (!shown.project_text || shown.project_text->Document() != shown.Editor().Document()) {
    std::shared_ptr<editor::IEditor> text = editor::MakeDocumentEditor();
    if (!text->UseDocumentOf(shown.Editor())) return nullptr;
    shown.project_text = std::move(text);
  }
  return shown.project_text;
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
  framework::EDocument* first = any ? application_.Documents().front() : nullptr;
  if (first != nullptr) {
    first->Activate();
    settings.new_wind = 0;  // the files given are the input windows: no new one
  }
  runs::OpenStartWindows();
  settings.new_wind = new_wind;
  if (first == nullptr) return;
  // The windows of the later files are shown after this, and the area activates each one it
  // shows: the first file's window is activated again once they are all up.
  QTimer::singleShot(0, &posted_, [this, first] {
    const auto& documents = application_.Documents();
    if (std::find(documents.begin(), documents.end(), first) != documents.end()) first->Activate();
  });
}

std::vector<runs::qt::QtProgramWindow*> DesktopTextWindows::Windows() const {
  std::vector<runs::qt::QtProgramWindow*> windows;
  for (const auto& window : open_) windows.push_back(window.get());
  return windows;
}

void DesktopTextWindows::Closed(Window* window) { RetireClosedWindow(open_, closing_, window, windows_); }

}  // namespace quob::app::qt

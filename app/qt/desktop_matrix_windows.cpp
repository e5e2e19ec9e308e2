#include "app/qt/desktop_matrix_windows.h"

#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>

#include "app/globals/qt/global_list_window.h"
#include "app/matrix_edit_instruction.h"
#include "app/runs/run_control.h"
#include "framework/qt/document_subwindow.h"
#include "framework/ui_request.h"

namespace quob::app::qt {

namespace dw = datawindows;

namespace {
constexpr int kWindowMadeNotice = 1029;  // every window hears of a new one (window lists)
}  // namespace

DesktopMatrixWindows::DesktopMatrixWindows(framework::EApplication& application, framework::qt::QtWindowSystem& windows)
    : application_(application), windows_(windows) {
  SetMatrixWindowHost([this](std::unique_ptr<dw::MatrixSpread> window, const std::string& title) {
    Show(std::move(window), title);
  });
}

DesktopMatrixWindows::~DesktopMatrixWindows() {
  SetMatrixWindowHost(nullptr);
  for (Shown& s : shown_) {
    s.window->closed = nullptr;
    s.window->steps_changed = nullptr;
    application_.RemoveDocument(s.window.get());
    delete s.view.data();  // before the window its grid reads
  }
  shown_.clear();
}

bool DesktopMatrixWindows::Show(std::unique_ptr<dw::MatrixSpread> window, const std::string& title) {
  dw::MatrixSpread* made = window.get();
  if (!windows_.MakeDocumentWindow(made, application_.Documents().empty())) return false;
  QMdiSubWindow* sub = windows_.WindowOf(made);
  auto* view = new dw::qt::MatrixWindowView(nullptr, *made);
  framework::qt::ReplaceCanvas(*sub, view);
  made->SetTitle(title);
  windows_.SetCaption(made, title);
  made->closed = [this](dw::MatrixSpread& w) { Closed(w); };
  // The step is recorded before the change it records: the view reloads once it is made.
  made->steps_changed = [view] { QTimer::singleShot(0, view, [view] { view->Reload(); }); };
  application_.AddDocument(made);
  shown_.push_back({std::move(window), view});
  sub->show();
  application_.ActivateDocument(made);
  view->setFocus();
  application_.NotifyAll(kWindowMadeNotice, reinterpret_cast<long>(static_cast<framework::EDocument*>(made)));
  // The window took the program's pause when it was made; the program windows show it.
  if (made->Modal()) runs::ShowPaused();
  return true;
}

void DesktopMatrixWindows::OpenGlobal(const std::string& name, language::MATRIX* array, std::int64_t category) {
  auto window = std::make_unique<dw::MatrixDisplay>(false, false);
  if (!framework::RunTrapped([&] { window->SetMatrix(dw::ArrayHandle::Of(name.c_str(), array), category); })) return;
  Show(std::move(window), name);
}

void DesktopMatrixWindows::ServeGlobalList(globals::GlobalListWindows& list) {
  list.SetOpenMatrix([this](const std::string& name, language::MATRIX* array, std::int64_t category) {
    OpenGlobal(name, array, category);
  });
}

std::vector<dw::MatrixSpread*> DesktopMatrixWindows::Windows() const {
  std::vector<dw::MatrixSpread*> out;
  for (const Shown& s : shown_) out.push_back(s.window.get());
  return out;
}

dw::qt::MatrixWindowView* DesktopMatrixWindows::ViewOf(const dw::MatrixSpread* window) const {
  for (const Shown& s : shown_)
    if (s.window.get() == window) return s.view.data();
  return nullptr;
}

void DesktopMatrixWindows::Closed(dw::MatrixSpread& window) {
  auto found = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.window.get() == &window; });
  if (found == shown_.end()) return;
  if (found->view) found->view->Grid().GiveSelectionToWindow();
  // A close the window asked for itself (Request 99) leaves the lists and the frame too.
  application_.RemoveDocument(&window);
  // The frame is still inside the window's Close: it goes after that returns. Its
  // tear-down writes a selection's target and gives the pause back.
  dw::MatrixSpread* gone = found->window.release();
  QPointer<dw::qt::MatrixWindowView> view = found->view;
  shown_.erase(found);
  gone->closed = nullptr;
  gone->steps_changed = nullptr;
  windows_.Post([gone, view] {
    delete view.data();
    delete gone;
    runs::PauseReleased();
  });
}

}  // namespace quob::app::qt

// Matrix windows on the desktop: those MED opens and those the list of global variables
// opens, each a document window of the frame's MDI area owned here until it closes. A
// modal window keeps the program paused until it goes; its pause is given back once, on
// its tear-down, and the program's windows then leave the paused state.
#pragma once
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "datawindows/editors/matrix_spread.h"
#include "datawindows/editors/qt/matrix_window_view.h"
#include "framework/application.h"
#include "framework/qt/qt_window_system.h"

namespace quob::app::globals {
class GlobalListWindows;
}

namespace quob::app::qt {

class DesktopMatrixWindows {
 public:
  //! Installs itself as MED's window host while it lives.
  DesktopMatrixWindows(framework::EApplication& application, framework::qt::QtWindowSystem& windows);
  ~DesktopMatrixWindows();
  DesktopMatrixWindows(const DesktopMatrixWindows&) = delete;
  DesktopMatrixWindows& operator=(const DesktopMatrixWindows&) = delete;

  //! User-interface thread: a window titled title in the MDI area, owned here from now on;
  //! false (the window dropped, its pause given back) when the frame has no place for it.
  bool Show(std::unique_ptr<datawindows::MatrixSpread> window, const std::string& title);
  //! The list of global variables' Open: an editable window, not modal, titled by the name.
  void OpenGlobal(const std::string& name, language::MATRIX* array, std::int64_t category);
  //! The list of global variables' Open (and double click) opens its arrays here.
  void ServeGlobalList(globals::GlobalListWindows& list);

  std::vector<datawindows::MatrixSpread*> Windows() const;
  datawindows::qt::MatrixWindowView* ViewOf(const datawindows::MatrixSpread* window) const;

 private:
  struct Shown {
    std::unique_ptr<datawindows::MatrixSpread> window;
    QPointer<datawindows::qt::MatrixWindowView> view;
  };
  //! The frame closed the window: its picks go into it, and it goes once the close returned.
  void Closed(datawindows::MatrixSpread& window);
  framework::EApplication& application_;
  framework::qt::QtWindowSystem& windows_;
  std::vector<Shown> shown_;
};

}  // namespace quob::app::qt

// Scratch windows on the desktop (command 10708, "Create Scratch Window"): each a document
// window of the frame's MDI area showing its QScintilla widget, running its own lines with
// their output right below them, with an I/O unit of its name; deleted after it closed.
#pragma once
#include <memory>
#include <vector>

#include "app/quob_application.h"
#include "app/runs/qt/qt_scratch_window.h"
#include "framework/qt/qt_window_system.h"

namespace quob::app::qt {

class DesktopScratchWindows {
 public:
  DesktopScratchWindows(QUOBAppl& application, framework::qt::QtWindowSystem& windows);
  //! Deletes the windows still open (before the frame and its MDI area go).
  ~DesktopScratchWindows();
  DesktopScratchWindows(const DesktopScratchWindows&) = delete;
  DesktopScratchWindows& operator=(const DesktopScratchWindows&) = delete;

  //! Command 10708: a new scratch window, activated; null when it cannot be named.
  runs::qt::QtScratchWindow* Create();
  std::vector<runs::qt::QtScratchWindow*> Windows() const;

 private:
  class Window;
  void Closed(Window* window);
  QUOBAppl& application_;
  framework::qt::QtWindowSystem& windows_;
  std::vector<std::unique_ptr<Window>> open_;
  std::shared_ptr<std::vector<std::unique_ptr<Window>>> closing_;
};

//! Adds command 10708 to the application's window commands (the ones already there kept).
void InstallScratchCommand(QUOBAppl& application, DesktopScratchWindows& scratches);

}  // namespace quob::app::qt

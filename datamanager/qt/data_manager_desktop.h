// The data manager's desktop: the frame with its tables and title, the data-file windows,
// the dialogs and boxes, and the event loop; no interpreter thread.
#pragma once
#include <memory>
#include <string>

#include "datamanager/quobdata_application.h"
#include "framework/qt/frame_window.h"

namespace quob::datamanager::qt {

class DataFileWindows;

//! The frame's menus and keys from the data manager's tables.
framework::qt::FrameTables DataManagerFrameTables();

//! The frame and everything on it while it lives: the window system, the dialogs and boxes,
//! the printers, the data-file windows, the drops and the menu states (tests make one
//! without the loop).
class DataManagerDesktop {
 public:
  explicit DataManagerDesktop(QUOBDataAppl& application);
  ~DataManagerDesktop();
  DataManagerDesktop(const DataManagerDesktop&) = delete;
  DataManagerDesktop& operator=(const DataManagerDesktop&) = delete;
  framework::qt::FrameWindow& Frame();
  DataFileWindows& Files();

 private:
  struct Parts;
  QUOBDataAppl& application_;
  std::unique_ptr<Parts> parts_;
};

//! Opens the frame and runs the loop until the program quits; the exit status. Without a
//! display it shows "Create Window Failed" and answers 1.
int RunDataManager(QUOBDataAppl& application, int argc, char** argv);

}  // namespace quob::datamanager::qt

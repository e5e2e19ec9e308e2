// The data manager's desktop: the frame with its tables and title, the data-file windows,
// the dialogs and boxes, and the event loop; no interpreter thread.
#pragma once
#include <string>

#include "datamanager/quobdata_application.h"
#include "framework/qt/frame_window.h"

namespace quob::datamanager::qt {

//! The frame's menus and keys from the data manager's tables.
framework::qt::FrameTables DataManagerFrameTables();

//! Opens the frame and runs the loop until the program quits; the exit status. Without a
//! display it shows "Create Window Failed" and answers 1.
int RunDataManager(QUOBDataAppl& application, int argc, char** argv);

}  // namespace quob::datamanager::qt

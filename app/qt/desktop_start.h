// The desktop start of the main program: the frame window and its event loop.
#pragma once
#include "app/command_line.h"
#include "app/quob_application.h"

namespace quob::app::qt {

//! Opens the frame and runs the loop until the program quits; the exit status. Without a
//! display it shows "Create Window Failed" on standard error and answers 1.
int RunDesktop(QUOBAppl& application, int argc, char** argv, const std::string& settings_path);

}  // namespace quob::app::qt

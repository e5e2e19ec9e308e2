// The files named on the command line of an interactive start: each one's folder becomes
// the default directory (the setting PATH) and the file opens in the window of its kind.
#pragma once
#include <optional>
#include <string>

#include "app/quob_application.h"

namespace quob::app {

//! The folder of a file as PATH takes it: absolute, without a trailing separator; none
//! when it does not fit PATH's 511 characters (a folder cut short could name another).
std::optional<std::string> StartFileFolder(const std::string& path);
//! Each file token of the application's command line in order: its folder into PATH, then
//! opened by its kind without being shown. True when any file opened.
bool OpenStartFiles(QUOBAppl& application);

}  // namespace quob::app

// The report window's file commands: menu Save into a report file, and a report file
// opened into a window, both with the recent-files list.
#pragma once

namespace quob::framework {
class EMRUManager;
}

namespace quob::language {
class SPREADREPORT;
}

namespace quob::reports {

//! Writes the report file and adds the path to the recent files with kind 7. A file that
//! cannot be written is an alert with the path (message 4950), the list unchanged.
bool SaveReportWindow(const char* path, const language::SPREADREPORT& report, framework::EMRUManager& recent);

//! Loads the report file into the window's table and adds the path to the recent files;
//! false, without a message and with the list unchanged, when it is no report file.
bool OpenReportWindowFile(const char* path, language::SPREADREPORT& report, framework::EMRUManager& recent);

}  // namespace quob::reports

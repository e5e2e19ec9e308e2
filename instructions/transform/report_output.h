// Showing a statistics table: printed to the unit "Output" (or, given a window title,
// into a report window when the application has one).
#pragma once

namespace quob::language {
class SPREADREPORT;
}

namespace quob::transform {

//! What the application does with reports besides printing them; either may be null.
struct ReportHooks {
  //! Keeps a copy for the Window menu's list of recent reports.
  void (*remember)(const language::SPREADREPORT& report) = nullptr;
  //! Opens a report window on a copy, titled; false when there are no windows.
  bool (*open_window)(const language::SPREADREPORT& report, const char* title) = nullptr;
};
//! The installed hooks (none in a batch run).
ReportHooks& InstalledReportHooks();

//! Hands the report to the remember hook first, always; then, given a window title, to a
//! report window. Otherwise it is printed to the unit "Output" (error 1804 when there is
//! none), followed by an empty line.
void OutputReport(language::SPREADREPORT* report, const char* window_title);

//! A temporary report at the current level.
language::SPREADREPORT* NewTemporaryReport();

}  // namespace quob::transform

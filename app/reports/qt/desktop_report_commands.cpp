/*
 * Chains report handling in front of the desktop's opener and command handler: each caller-owned
 * std::function is moved into its replacement, so the handlers already set up must be passed in.
 */
#include "app/reports/qt/desktop_report_commands.h"

#include <utility>

#include "app/reports/qt/report_window.h"
#include "app/reports/report_commands.h"
#include "app/reports/report_file.h"

namespace quob::reports {

DesktopReportCommands::DesktopReportCommands(framework::qt::FrameWindow& frame, framework::EApplication& application,
                                             ReportWindows& windows, WindowOpener& open_window,
                                             WindowCommand& window_command)
    : menu_(frame, [&application](int command) { application.HandleCommand(command); }) {
  open_window = [&windows, others = std::move(open_window)](const std::string& path, int kind, bool show) {
    // A report file that fails to open ends here with false; others isn't tried.
    if (kind == kReportFileCode) return windows.OpenFile(path);
    return others && others(path, kind, show);
  };
  window_command = WithReportCommands(application, std::move(window_command));
}

}  // namespace quob::reports

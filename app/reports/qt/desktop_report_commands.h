// The report windows' part of the desktop's commands: report files opened in report
// windows, "Close All &Reports" and the remembered reports, with the Window menu's
// "Report Windows" popup.
#pragma once
#include <functional>
#include <string>

#include "app/reports/qt/report_windows_menu.h"

namespace quob::framework {
class EApplication;
}

namespace quob::reports {

class ReportWindows;

using WindowOpener = std::function<bool(const std::string& path, int kind, bool show)>;
using WindowCommand = std::function<bool(int command)>;

class DesktopReportCommands {
 public:
  //! Puts the report windows before the opener and the window commands given; the frame's
  //! "Restore Report" item becomes the popup.
  DesktopReportCommands(framework::qt::FrameWindow& frame, framework::EApplication& application,
                        ReportWindows& windows, WindowOpener& open_window, WindowCommand& window_command);

 private:
  ReportWindowsMenu menu_;
};

}  // namespace quob::reports

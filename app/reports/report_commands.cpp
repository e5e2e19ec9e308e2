// Report commands by number.
#include "app/reports/report_commands.h"

#include <utility>

#include "app/reports/remembered_reports.h"
#include "app/reports/report_document.h"
#include "framework/application.h"
#include "instructions/transform/report_output.h"
#include "language/spreadreport.h"

namespace quob::reports {

bool DoReportCommand(framework::EApplication& application, int command) {
  if (command == kCloseAllReportsCommand) {
    application.NotifyAll(QUOBReport::kCloseReports, 0);
    return true;
  }
  if (command < kFirstReportCommand || command > kLastReportCommand) return false;
  const language::SPREADREPORT* report = TheRememberedReports().ForCommand(command);
  const auto& open = transform::InstalledReportHooks().open_window;
  if (report != nullptr && open != nullptr) open(*report, report->Title());
  // Every number in the range counts as taken, even when no report is remembered there or no
  // window hook is installed, so the handlers after this one do not see it.
  return true;
}

std::function<bool(int)> WithReportCommands(framework::EApplication& application, std::function<bool(int)> others) {
  // The application is held by reference and must outlive the returned function. The other handler
  // is tested before use, because calling an empty std::function throws.
  return [&application, others = std::move(others)](int command) {
    return DoReportCommand(application, command) || (others && others(command));
  };
}

}  // namespace quob::reports

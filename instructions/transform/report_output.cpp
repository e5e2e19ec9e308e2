// Printing statistics tables to the output unit.
#include "instructions/transform/report_output.h"

#include "language/spreadreport.h"
#include "runtime/text/formatter.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_output.h"

namespace quob::transform {

// Passes a finished statistics table to the hooks, a window or the print unit, with the hook
// record kept in one function-local static whose writable reference lets an application install
// its functions by assignment.
ReportHooks& InstalledReportHooks() {
  static ReportHooks hooks;
  return hooks;
}

void OutputReport(language::SPREADREPORT* report, const char* window_title) {
  const ReportHooks& hooks = InstalledReportHooks();
  if (hooks.remember != nullptr) hooks.remember(*report);
  // Without windows a report meant for one is printed.
  if (window_title != nullptr && hooks.open_window != nullptr && hooks.open_window(*report, window_title)) return;
  // A null title, a missing window hook or a hook that returned false all end up here, so a window
  // hook must return true only when it has really shown the report.
  runtime::UNIT* unit = runtime::FindUnit(runtime::GetUnitTable(), "OUTPUT", runtime::kFindOrError);
  unit = runtime::ResolveUnitAlias(unit);
  report->Print(unit);
  runtime::FormatToUnit(unit, "\n");
}

language::SPREADREPORT* NewTemporaryReport() {
  return language::SPREADREPORT::Create(runtime::CurrentTempLevel(), false);
}

}  // namespace quob::transform

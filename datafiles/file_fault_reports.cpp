// Warnings and errors of data files cut short, damaged or without the sheet asked for.
#include "datafiles/file_fault_reports.h"

#include <string>

#include "runtime/errors/error_report.h"
#include "runtime/units/unit.h"

namespace quob::datafiles {
namespace {
// Turns a fault found in a data file into a numbered report that names the file. The two warnings
// leave the unit as it is, while the two errors copy the file name, close the unit and then
// report. A null unit is accepted throughout and gives an empty name.
inline constexpr int kWarningShortFile = 1859;
inline constexpr int kErrorMissingSheet = 1861;
inline constexpr int kErrorDamagedFile = 1862;
inline constexpr int kWarningCutFile = 1863;

// The file name, kept before the unit is closed.
std::string FileOf(const runtime::UNIT* unit) { return unit != nullptr ? unit->file_name : ""; }
}  // namespace

void ReportShortFile(const runtime::UNIT* unit, const char* what, std::int64_t read, std::int64_t announced) {
  // The arguments follow the order file, read, announced, what, which differs from the parameter
  // order.
  runtime::ReportWarning(kWarningShortFile, FileOf(unit).c_str(), static_cast<long>(read),
                         static_cast<long>(announced), what);
}

void ReportCutFile(const runtime::UNIT* unit, std::int64_t size) {
  runtime::ReportWarning(kWarningCutFile, FileOf(unit).c_str(), static_cast<long>(size));
}

void ReportMissingSheet(runtime::UNIT* unit, const char* sheet) {
  const std::string file = FileOf(unit);
  // Closing comes before the report, so it doesn't depend on ReportError returning.
  if (unit != nullptr) unit->Close();
  runtime::ReportError(kErrorMissingSheet, file.c_str(), sheet != nullptr ? sheet : "");
}

void ReportDamagedFile(runtime::UNIT* unit, const char* format, const char* reason) {
  const std::string file = FileOf(unit);
  if (unit != nullptr) unit->Close();
  // Format and reason are passed on as they are; unlike the sheet name above, a null is not
  // replaced by an empty text.
  runtime::ReportError(kErrorDamagedFile, file.c_str(), format, reason);
}

}  // namespace quob::datafiles

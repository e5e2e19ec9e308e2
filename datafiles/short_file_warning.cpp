// Warning 1859: a file shorter than its header says.
#include "datafiles/short_file_warning.h"

#include "runtime/errors/error_report.h"
#include "runtime/units/unit.h"

namespace quob::datafiles {
namespace {
inline constexpr int kWarningShortFile = 1859;
}  // namespace

void ReportShortFile(const runtime::UNIT* unit, const char* what, std::int64_t read, std::int64_t announced) {
  runtime::ReportWarning(kWarningShortFile, unit != nullptr ? unit->file_name : "", static_cast<long>(read),
                         static_cast<long>(announced), what);
}

}  // namespace quob::datafiles

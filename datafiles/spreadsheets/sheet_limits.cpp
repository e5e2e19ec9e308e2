// Warning 1848: a table larger than its worksheet format holds is cut to it.
#include "datafiles/spreadsheets/sheet_limits.h"

#include "runtime/errors/error_report.h"

namespace quob::datafiles {
namespace {
inline constexpr int kWarningTableCut = 1848;
}  // namespace

void SheetLimits::WarnWhenCut(std::int64_t table_rows, std::int64_t table_columns) const {
  if (table_rows > rows || table_columns > columns)
    runtime::ReportWarning(kWarningTableCut, static_cast<long>(rows), static_cast<long>(columns));
}

}  // namespace quob::datafiles

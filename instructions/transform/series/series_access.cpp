// Series storage as range arrays.
#include "instructions/transform/series/series_access.h"

#include "language/predefined_types.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "runtime/errors/error_report.h"

namespace quob::transform {

double* ValuesFrom(language::SERIES* series, std::int64_t first) {
  // Only the lower end is checked, so the caller must have reserved storage up to the last entry
  // it will touch.
  if (!series->HasStorage() || first < series->StorageFirst()) runtime::ProgramBug(__FILE__, __LINE__);
  return static_cast<double*>(language::SERIES::EntryAddress(series, series->StorageFirst())) +
         (first - series->StorageFirst());
}

double* WritableRange(language::SERIES* series, std::int64_t first, std::int64_t last) {
  // The reservation has to come before the address is taken, since ValuesFrom requires storage
  // that covers first.
  language::SERIES::BeginWrite(series, {first, last});
  return ValuesFrom(series, first);
}

double* ReadableRange(language::SERIES* series, std::int64_t first, std::int64_t last) {
  language::SERIES::Reserve(series, {first, last}, "Using");
  return ValuesFrom(series, first);
}

std::vector<language::SERIES*> WrittenWorkspaceSeries() {
  if (language::RealSeriesCount() <= 0) runtime::ReportError(501);
  std::vector<language::SERIES*> all;
  for (std::int64_t k = 0;; ++k) {
    language::SERIES* s = language::SeriesIterStart(k);
    if (s == nullptr) break;
    // Series without storage or of another element type are left out, so callers can treat the
    // values as doubles.
    if (s->HasStorage() && s->ElementType() == language::kTypeReal) all.push_back(s);
  }
  return all;
}

const std::int16_t* MaskFromStart(const language::ESample& s) {
  if (s.mask == nullptr) return nullptr;
  // mask[0] belongs to entry mask_origin. With an origin of 1 and a start of 5 the pointer moves
  // by 4, which lines index 0 up with the arrays returned by the range functions.
  return s.mask + (s.start - s.mask_origin);
}

}  // namespace quob::transform

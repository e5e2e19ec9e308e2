// Lag-aware default ranges of DIFFERENCE and FILTER.
#include "instructions/transform/lagged_range.h"

#include "instructions/transform/default_range.h"
#include "instructions/transform/series/series_access.h"
#include "runtime/errors/error_report.h"

namespace quob::transform {

// Settles the entries a filter can run on. Omitted ends are fitted to the series for the smallest
// lag and then the largest, after which the result passes through the usual defaults and range
// check. The input can then be read by entry number.
language::ESample LaggedRange(std::int64_t start, std::int64_t end, const language::SERIES* series,
                              std::int64_t smallest, std::int64_t largest) {
  if (series == nullptr) runtime::ReportError(506);
  language::ESample fit;
  fit.start = start;
  fit.end = end;
  if (start == kNotGiven || end == kNotGiven) {
    fit.pending = true;
    language::ESample::FitToSeries(fit, series, smallest);
    if (fit.start != kEmpty && fit.end != kEmpty) language::ESample::FitToSeries(fit, series, largest);
    if (fit.pending) fit.start = start, fit.end = end;  // no storage: the SMPL defaults decide
  }
  if (fit.start == kEmpty || fit.end == kEmpty) runtime::ReportError(510);
  language::ESample s = DefaultRange(fit.start, fit.end);
  if (s.start == kEmpty || s.end == kEmpty) runtime::ReportError(510);
  if (s.end < s.start) {
    // An inverted range is reported as 510 if an end was derived, and as 511 with both bounds if
    // the caller gave them.
    if (start == kNotGiven || end == kNotGiven) runtime::ReportError(510);
    runtime::ReportError(511, static_cast<long>(s.start), static_cast<long>(s.end));
  }
  CheckRange(s);
  return s;
}

const double* EntryIndexedInput(language::SERIES* series, std::int64_t first, std::int64_t last) {
  // With first = 5, index 5 reaches the first value; smaller indexes are out of bounds.
  return ReadableRange(series, first, last) - first;
}

}  // namespace quob::transform

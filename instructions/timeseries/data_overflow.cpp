// Data whose cross products overflow, refused before an estimator works on them.
#include "instructions/timeseries/data_overflow.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {

// The two functions are used in turn: the largest valid magnitude of the data is found first, then
// compared with a bound that shrinks as the count grows.
double LargestMagnitude(const double* v, std::int64_t count) {
  double largest = 0.0;
  for (std::int64_t i = 0; i < count; ++i)
    if (runtime::IsValidValue(v[i])) largest = std::max(largest, std::fabs(v[i]));
  return largest;
}

void CheckCrossProducts(const char* instruction, double largest, std::int64_t count) {
  constexpr int kErrOverflow = 4471;
  const double limit = std::sqrt(DBL_MAX / static_cast<double>(std::max<std::int64_t>(count, 1)));
  // With count 4 the limit is sqrt(DBL_MAX) / 2. The negated test also catches a NaN.
  if (!(largest <= limit)) runtime::ReportError(kErrOverflow, instruction, largest);
}

}  // namespace quob::timeseries

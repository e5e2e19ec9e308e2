// The initial state of an estimation's results record.
#include "interpreter/machine/regression_record.h"

namespace quob::interp {

RegressionResults& RegressionResults::Init(RegressionResults& r) {
  r.state = 0;
  for (void*& p : r.results) p = nullptr;
  r.range_start = kRangeNotGiven;
  r.range_end = kRangeNotGiven;
  for (void*& p : r.references) p = nullptr;
  // Switches start at 1 and the range ends at kRangeNotGiven, so zero-filling the record would not
  // give this state. Fields not assigned in Init keep their old content and must be set before
  // use.
  for (std::int16_t& s : r.switches) s = 1;
  r.total_coefficients = 0;
  r.regressor_count = 0;
  r.added_coefficients = 0;
  for (std::int64_t& c : r.further_counts) c = 0;
  r.covariance_switch = 0;
  for (std::int16_t& f : r.flags) f = 0;
  for (std::int32_t& c : r.counters) c = 0;
  return r;
}

}  // namespace quob::interp

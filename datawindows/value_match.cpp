/*
 * Tests equality relative to v, so v = 1000 allows a gap of 1e-9.
 */
#include "datawindows/value_match.h"

#include <cmath>

#include "runtime/missing_value.h"

namespace quob::datawindows {

bool ValueMatches(double x, double v) {
  if (!runtime::IsValidValue(x)) return false;
  return std::fabs(x - v) <= std::fabs(v) * 1e-12;
}

}  // namespace quob::datawindows

// The match rule of the value finds: a value matches the sought one within a relative
// tolerance of 1e-12.
#pragma once
#include <cmath>

namespace quob::framework::documents {

//! True when |value - sought| <= |sought| x 1e-12. Written as a match test, so that a
//! missing value (a NaN) on either side matches nothing.
inline bool ValueMatches(double value, double sought) {
  return std::fabs(value - sought) <= std::fabs(sought) * 1e-12;
}

}  // namespace quob::framework::documents

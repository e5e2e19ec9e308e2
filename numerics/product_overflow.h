// Whether the products a dense algorithm forms from an array's elements can overflow.
#pragma once
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace quob::numerics {

//! The largest magnitude among the finite elements of x (0 when there is none).
inline double LargestMagnitude(const double* x, std::int64_t count) {
  double largest = 0.0;
  for (std::int64_t i = 0; i < count; ++i)
    if (std::isfinite(x[i])) largest = std::max(largest, std::fabs(x[i]));
  return largest;
}

//! True when sums of n products of elements as large as largest pass the largest double.
inline bool ProductsOverflow(double largest, std::int64_t n) {
  return largest > std::sqrt(DBL_MAX / static_cast<double>(std::max<std::int64_t>(n, 1)));
}

}  // namespace quob::numerics

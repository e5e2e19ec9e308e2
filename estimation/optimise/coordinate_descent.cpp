// Cyclic coordinate descent for the lasso and ridge criteria.
#include <algorithm>
#include <cmath>

#include "estimation/optimise/coordinate_descent.h"
#include "runtime/text/formatter.h"

namespace quob::estimation {
namespace {

// Solves lasso or ridge least squares by updating one coefficient at a time against a gradient
// kept equal to X'y - X'X b. CoordinateDescent first prepares that gradient and the weights, then
// sweeps until the largest change is within tolerance or the sweep limit is reached. At reads the
// packed matrix in either index order, so whole columns can be walked.
double At(const double* packed, std::int64_t i, std::int64_t j) {
  return i >= j ? packed[i * (i + 1) / 2 + j] : packed[j * (j + 1) / 2 + i];
}

}  // namespace

int CoordinateDescent(CoordinateDescentState& s, double* ones) {
  const std::int64_t k = s.k;
  // Taken before the gradient is built, because without a gradient array the next step overwrites
  // xy.
  s.largest_cross_product = 0.0;
  for (std::int64_t i = 0; i < k; ++i) s.largest_cross_product = std::max(s.largest_cross_product, std::fabs(s.xy[i]));
  double* g = s.gradient;
  if (g == nullptr) {
    g = s.xy;
    for (std::int64_t i = 0; i < k; ++i)
      if (s.coefficients[i] != 0.0)
        for (std::int64_t j = 0; j < k; ++j) g[j] -= s.coefficients[i] * At(s.cross_products, j, i);
  }
  const double* w = s.penalty_weights;
  if (w == nullptr || s.forced != nullptr) {
    for (std::int64_t i = 0; i < k; ++i) ones[i] = w != nullptr ? w[i] : 1.0;
    for (const std::int32_t* f = s.forced; f != nullptr && *f >= 0; ++f)
      if (*f < k) ones[*f] = 1.0;
    w = ones;
  }
  s.sweeps = 0;
  do {
    ++s.sweeps;
    s.delta = 0.0;
    for (std::int64_t i = 0; i < k; ++i) {
      const double d = At(s.cross_products, i, i);
      // Near-zero diagonals are skipped because d is the divisor; fixed is 1-based, so fixed = 1
      // holds coefficient 0.
      if (std::fabs(d) < s.tolerance || i + 1 == s.fixed) continue;
      const double m = s.coefficients[i] * d + g[i];
      double next;
      if (s.penalty == 1) {
        // Soft threshold: with m = 3, lambda = 2, w = 1 and d = 2, a is 2 and the coefficient 1;
        // |m| below 1 gives 0.
        const double a = std::fabs(m) - 0.5 * s.lambda * w[i];
        next = a >= 0.0 ? std::copysign(a, m) / d : 0.0;
      } else {
        next = m / (s.lambda * w[i] * w[i] + d);
      }
      const double change = next - s.coefficients[i];
      s.coefficients[i] = next;
      s.delta = std::max(s.delta, std::fabs(change));
      if (change != 0.0)
        for (std::int64_t j = 0; j < k; ++j) g[j] -= change * At(s.cross_products, j, i);
    }
  } while (s.sweeps < s.sweep_limit && s.delta > s.tolerance);
  if (s.trace != 0) runtime::FormatOutput("ccd ran for %d iterations, delta: %g\n", static_cast<int>(s.sweeps), s.delta);
  if (s.gradient == nullptr) s.gradient = g;
  return 1;
}

}  // namespace quob::estimation

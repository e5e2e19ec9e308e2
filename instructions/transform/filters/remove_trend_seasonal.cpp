// Dummies and trend fitted by the normal equations (packed cross products, Cholesky inverse).
#include "instructions/transform/filters/remove_trend_seasonal.h"

#include <vector>

#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/missing_value.h"

namespace quob::transform {

// Fits position dummies and an optional trend by least squares and leaves the residuals. One pass
// gathers the cross products, the inverse turns them into coefficients, and a second pass
// subtracts the fit. Both passes share one test of usability, so an entry kept out of the fit is
// also missing in the result.
void RemoveTrendSeasonal(const double* y, double* target, const language::ESample& s, std::int64_t period, bool trend) {
  if (period < 1) period = 1;
  const std::int64_t k = period + (trend ? 1 : 0);
  std::vector<double> xx(static_cast<std::size_t>(k * (k + 1) / 2), 0.0), xy(static_cast<std::size_t>(k), 0.0),
      b(static_cast<std::size_t>(k), 0.0);
  const auto usable = [&](std::int64_t t) { return s.Included(t) && runtime::IsValidValue(y[t]); };
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!usable(t)) continue;
    const std::int64_t i = t - s.start, d = i % period;
    const auto x = static_cast<double>(i);
    xx[static_cast<std::size_t>(numerics::PackedIndex(d, d))] += 1.0;
    xy[static_cast<std::size_t>(d)] += y[t];
    if (trend) {
      // An entry belongs to one dummy only, so products between different dummies stay zero and
      // just this cross term is needed.
      xx[static_cast<std::size_t>(numerics::PackedIndex(period, d))] += x;
      xx[static_cast<std::size_t>(numerics::PackedIndex(period, period))] += x * x;
      xy[static_cast<std::size_t>(period)] += x * y[t];
    }
  }
  // The inverse replaces xx in place, ready for the product with xy.
  numerics::CholeskyFactor(xx.data(), k, numerics::kCholeskyInverse);
  numerics::MultiplySymVector(xx.data(), xy.data(), b.data(), k);
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!usable(t)) {
      target[t] = runtime::MissingValue();
      continue;
    }
    const std::int64_t i = t - s.start;
    // With period 4, position 6 takes dummy 2.
    double fit = b[static_cast<std::size_t>(i % period)];
    if (trend) fit += static_cast<double>(i) * b[static_cast<std::size_t>(period)];
    target[t] = y[t] - fit;
  }
}

}  // namespace quob::transform

// Direct evaluation of a lag polynomial entry by entry.
#include "estimation/apply_lag_polynomial.h"

#include <algorithm>

#include "numerics/vector_kernels.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

// y[i] += sum over terms of c_k x[i - lag_k], four terms to a pass; every y[i] still adds
// the terms one at a time in term order.
void AddTerms(double* y, const double* x, std::int64_t n, const language::LagPolynomial& p) {
  std::int64_t k = 0;
  for (; k + 4 <= p.count; k += 4) {
    const double c0 = p.coefficients[k], c1 = p.coefficients[k + 1], c2 = p.coefficients[k + 2], c3 = p.coefficients[k + 3];
    const double* x0 = x - p.lags[k];
    const double* x1 = x - p.lags[k + 1];
    const double* x2 = x - p.lags[k + 2];
    const double* x3 = x - p.lags[k + 3];
    for (std::int64_t i = 0; i < n; ++i) y[i] = (((y[i] + c0 * x0[i]) + c1 * x1[i]) + c2 * x2[i]) + c3 * x3[i];
  }
  for (; k < p.count; ++k) numerics::VectorAddScaled(y, x - p.lags[k], n, p.coefficients[k]);
}

}  // namespace

void ApplyLagPolynomial(const double* source, double* target, const language::ESample& s,
                        const language::LagPolynomial& p, std::int64_t panel_periods) {
  const double missing = runtime::MissingValue();
  if (s.mask == nullptr && panel_periods <= 0 && s.end >= s.start) {
    // Term by term over the whole range: each entry still adds its terms in term order, and
    // a missing source value (a NaN or an infinity) leaves the sum unusable, which is then
    // written as the missing value.
    // Blocks of entries keep the target in cache across the terms.
    constexpr std::int64_t kBlock = 2048;
    for (std::int64_t first = s.start; first <= s.end; first += kBlock) {
      const std::int64_t n = std::min(kBlock, s.end - first + 1);
      double* y = target + first;
      std::fill(y, y + n, 0.0);
      AddTerms(y, source + first, n, p);
      for (std::int64_t i = 0; i < n; ++i)
        if (!runtime::IsValidValue(y[i])) y[i] = missing;
    }
    return;
  }
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!s.Included(t)) {
      target[t] = missing;
      continue;
    }
    const std::int64_t position = panel_periods > 0 ? (t - 1) % panel_periods : 0;
    double sum = 0.0;
    for (std::int64_t k = 0; k < p.count; ++k) {
      const std::int64_t lag = p.lags[k];
      if (panel_periods > 0 && (position - lag < 0 || position - lag >= panel_periods)) {
        sum = missing;
        break;
      }
      const double x = source[t - lag];
      if (!runtime::IsValidValue(x)) {
        sum = missing;
        break;
      }
      sum += p.coefficients[k] * x;
    }
    target[t] = sum;
  }
}

}  // namespace quob::estimation

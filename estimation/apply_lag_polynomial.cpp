// Direct evaluation of a lag polynomial entry by entry.
#include "estimation/apply_lag_polynomial.h"

#include "runtime/missing_value.h"

namespace quob::estimation {

void ApplyLagPolynomial(const double* source, double* target, const language::ESample& s,
                        const language::LagPolynomial& p, std::int64_t panel_periods) {
  const double missing = runtime::MissingValue();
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

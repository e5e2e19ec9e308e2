// The Ljung-Box Q and its chi-squared significance.
#include "estimation/ljung_box_q.h"

#include <cmath>
#include <cstdlib>

#include "numerics/special_functions.h"
#include "runtime/missing_value.h"

namespace quob::estimation {

double LjungBoxQ(const double* r, std::int64_t first, std::int64_t last, std::int64_t observations,
                 std::int64_t correction, double* significance) {
  double dummy = 0.0;
  // A null significance is redirected to a local, so the branches below can assign without
  // testing.
  double& signif = significance != nullptr ? *significance : dummy;
  // Keeps the divisor T - l at least 1 for lags from 0 to last.
  if (last >= observations) {
    signif = runtime::MissingValue();
    return runtime::MissingValue();
  }
  const double t = static_cast<double>(observations);
  double sum = 0.0;
  // r points at lag 0, so negative lags read the elements before it.
  for (std::int64_t l = first; l <= last; ++l) sum += r[l] * r[l] / (t - static_cast<double>(std::llabs(l)));
  const double q = t * (t + 2.0) * sum;
  // Lags 1..12 with a correction of 2 leave 10 degrees of freedom.
  const std::int64_t df = last - first + 1 - correction;
  if (df <= 0)
    signif = 0.0;
  else if (std::isfinite(q) && q >= 0.0)
    signif = numerics::IncompleteGammaQ(static_cast<double>(df) / 2.0, q / 2.0);
  else
    signif = runtime::MissingValue();
  return q;
}

}  // namespace quob::estimation

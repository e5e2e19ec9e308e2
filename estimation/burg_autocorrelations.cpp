// Burg's recursion on the forward and backward prediction errors.
#include "estimation/burg_autocorrelations.h"

#include <cmath>
#include <vector>

#include "estimation/autocorrelations.h"
#include "numerics/vector_kernels.h"
#include "runtime/errors/error_report.h"

namespace quob::estimation {

bool BurgAutocorrelations(const double* values, const language::ESample& s, std::int64_t k, bool centre,
                          double* acf, double* pacf, double* iacf, bool covariance, std::int64_t* used) {
  const std::int64_t n_all = s.end - s.start + 1;
  std::vector<double> f(static_cast<std::size_t>(std::max<std::int64_t>(n_all, 1)));
  std::vector<double> work;
  // The recursion writes the reflection coefficients as it goes, so it needs an array even when
  // the caller wants none.
  if (pacf == nullptr) {
    work.resize(static_cast<std::size_t>(k + 1));
    pacf = work.data();
  }
  double mean = 0.0;
  const std::int64_t n = n_all > 0 ? SeriesDeviations(values, s, centre, f.data(), &mean) : 0;
  if (used != nullptr) *used = n;
  const double v = n > 0 ? numerics::VectorDot(f.data(), f.data(), n_all) / static_cast<double>(n) : 0.0;
  acf[0] = pacf[0] = 1.0;
  for (std::int64_t j = 1; j <= k; ++j) acf[j] = pacf[j] = 0.0;
  std::vector<double> a(static_cast<std::size_t>(k + 1), 0.0), old(static_cast<std::size_t>(k + 1));
  a[0] = -1.0;
  double sigma2 = v;
  double w = 0.0;
  bool ok = true;
  // Centring a constant series can leave rounding residue instead of zero, so the variance is
  // judged against the squared mean. A NaN variance also fails this test.
  if (!(v != 0.0 && std::fabs(v) > 1e-12 * mean * mean)) {
    runtime::ReportWarning(1407);
    if (iacf != nullptr) {
      iacf[0] = 1.0;
      for (std::int64_t j = 1; j <= k; ++j) iacf[j] = 0.0;
    }
    ok = false;
  } else {
    // b starts one entry later than f, so that index i pairs neighbouring entries; the pairs
    // shrink by one per order.
    std::vector<double> b(f.begin() + 1, f.begin() + n_all);
    for (std::int64_t j = 1; j <= k && j < n_all; ++j) {
      const std::int64_t length = n_all - j;
      const double num = numerics::VectorDot(f.data(), b.data(), length);
      const double den = numerics::VectorDot(b.data(), b.data(), length) + numerics::VectorDot(f.data(), f.data(), length);
      const double r = den != 0.0 ? 2.0 * num / den : 0.0;
      pacf[j] = r;
      // Levinson step: the new coefficients need the old ones from both ends, hence the copy.
      old = a;
      a[static_cast<std::size_t>(j)] = r;
      for (std::int64_t i = 1; i < j; ++i)
        a[static_cast<std::size_t>(i)] = old[static_cast<std::size_t>(i)] - r * old[static_cast<std::size_t>(j - i)];
      // Recovers the autocorrelation from the updated coefficients. Reflections 0.5 and 0.2 give
      // a1 = 0.5 - 0.2 * 0.5 = 0.4 and acf[2] = 0.2 + 0.4 * 0.5 = 0.4.
      double c = r;
      for (std::int64_t i = 1; i < j; ++i) c += a[static_cast<std::size_t>(i)] * acf[j - i];
      acf[j] = c;
      sigma2 *= 1.0 - r * r;
      // Updates in place, which relies on ascending i: f[i + 1] and b[i + 1] are read before their
      // own turn changes them.
      for (std::int64_t i = 0; i + 1 < length; ++i) {
        const double f_next = f[static_cast<std::size_t>(i + 1)];
        f[static_cast<std::size_t>(i)] -= r * b[static_cast<std::size_t>(i)];
        b[static_cast<std::size_t>(i)] = b[static_cast<std::size_t>(i + 1)] - r * f_next;
      }
    }
    if (iacf != nullptr) {
      for (std::int64_t j = 0; j <= k; ++j) iacf[j] = numerics::VectorDot(a.data(), a.data() + j, k + 1 - j);
      // Taken before the scaling below turns iacf[0] into 1; it restores the inverse
      // autocovariances when covariance is asked for.
      w = iacf[0] / sigma2;
      numerics::VectorScale(iacf, k + 1, 1.0 / iacf[0]);
      ok = w != 0.0;
    } else {
      ok = sigma2 != 0.0;
    }
  }
  if (covariance) {
    numerics::VectorScale(acf, k + 1, v);
    // After the warning branch w is still 0, so iacf becomes all zeros here.
    if (iacf != nullptr) numerics::VectorScale(iacf, k + 1, w);
  } else {
    acf[0] = v;
  }
  return ok;
}

}  // namespace quob::estimation

// Yule-Walker autocorrelations with partial and inverse autocorrelations.
#include "estimation/autocorrelations.h"

#include <cmath>
#include <vector>

#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "numerics/vector_kernels.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

// Packed lower-triangle Toeplitz matrix R(i, j) = acf[|i - j|] of order k (acf[0] = 1).
std::vector<double> PackedToeplitz(const double* acf, std::int64_t k) {
  std::vector<double> r(static_cast<std::size_t>(k * (k + 1) / 2));
  std::size_t at = 0;
  for (std::int64_t i = 0; i < k; ++i)
    for (std::int64_t j = 0; j <= i; ++j) r[at++] = i == j ? 1.0 : acf[i - j];
  return r;
}

}  // namespace

// The mean needs its own pass before deviations can be written. values is indexed by the entry
// itself, dev from 0 at s.start.
std::int64_t SeriesDeviations(const double* values, const language::ESample& s, bool centre, double* dev,
                              double* mean) {
  std::int64_t n = 0;
  double m = 0.0;
  if (centre) {
    double sum = 0.0;
    for (std::int64_t t = s.start; t <= s.end; ++t)
      if (s.Included(t) && runtime::IsValidValue(values[t])) {
        sum += values[t];
        ++n;
      }
    if (n > 0) m = sum / static_cast<double>(n);
  }
  // Counted afresh, since the first pass is skipped without centring.
  n = 0;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    const bool ok = s.Included(t) && runtime::IsValidValue(values[t]);
    dev[t - s.start] = ok ? values[t] - m : 0.0;
    n += ok ? 1 : 0;
  }
  if (mean != nullptr) *mean = m;
  return n;
}

bool ComputeAutocorrelations(const double* values, const language::ESample& s, std::int64_t k, bool centre,
                             double* acf, double* pacf, double* iacf, bool covariance, std::int64_t* used) {
  const std::int64_t length = s.end - s.start + 1;
  std::int64_t n = 0;
  double c0 = 0.0;
  acf[0] = 1.0;
  {
    std::vector<double> e(static_cast<std::size_t>(std::max<std::int64_t>(length, 0)));
    if (length > 0) n = SeriesDeviations(values, s, centre, e.data(), nullptr);
    const double total = numerics::VectorDot(e.data(), e.data(), length);
    c0 = n > 0 ? total / static_cast<double>(n) : 0.0;
    // All lags share the lag 0 total, without adjusting for the shorter overlap. Deviations 1, -1,
    // 1, -1 have total 4 and lag 1 products of -3, giving -0.75. Lags at or beyond the length are
    // 0.
    for (std::int64_t lag = 1; lag <= k; ++lag)
      acf[lag] = lag < length && total != 0.0 ? numerics::VectorDot(e.data(), e.data() + lag, length - lag) / total : 0.0;
  }
  if (used != nullptr) *used = n;
  if (c0 == 0.0 || std::isnan(c0)) {
    for (std::int64_t lag = 1; lag <= k; ++lag) acf[lag] = 0.0;
    return false;
  }
  // Both derived sets need plain correlations, so they are taken before acf is rescaled or acf[0]
  // is replaced by the variance.
  if (pacf != nullptr) PartialAutocorrelations(acf, k, pacf);
  if (iacf != nullptr) InverseAutocorrelations(acf, k, iacf, covariance, c0);
  if (covariance)
    numerics::VectorScale(acf, k + 1, c0);
  else
    acf[0] = c0;
  return true;
}

void PartialAutocorrelations(const double* acf, std::int64_t k, double* pacf) {
  pacf[0] = 1.0;
  if (k < 1) return;
  pacf[1] = acf[1];
  if (k < 2) return;
  std::vector<double> r = PackedToeplitz(acf, k);
  // One factorization serves all orders, because the leading rows of the inverse factor are those
  // of the smaller systems.
  numerics::CholeskyFactor(r.data(), k, numerics::kCholeskyInverseFactor);
  // Row i (0-based) of the packed L^-1 starts at i (i + 1) / 2.
  for (std::int64_t order = 2; order <= k; ++order) {
    const double* row = r.data() + (order - 1) * order / 2;
    // This is the last coefficient of the AR fit of that order: the row's diagonal element times
    // the row applied to the correlations. For acf[1] = 0.5 and acf[2] = 0.4 the dot product is
    // 0.15 / sqrt(0.75), and the result is 0.2.
    pacf[order] = row[order - 1] * numerics::VectorDot(row, acf + 1, order);
  }
}

void InverseAutocorrelations(const double* acf, std::int64_t k, double* iacf, bool covariance, double variance) {
  std::vector<double> a(static_cast<std::size_t>(k + 1));
  a[0] = -1.0;
  if (k > 0) {
    std::vector<double> r = PackedToeplitz(acf, k);
    numerics::CholeskyFactor(r.data(), k, numerics::kCholeskyInverse);
    numerics::MultiplySymVector(r.data(), acf + 1, a.data() + 1, k);
  }
  // Autocovariances of the filter (-1, a1, ..., ak) itself. With k = 1 and acf[1] = 0.5 they are
  // 1.25 and -0.5. For k = 0 the filter is -1 alone and iacf[0] starts as 1.
  for (std::int64_t j = 0; j <= k; ++j) iacf[j] = numerics::VectorDot(a.data(), a.data() + j, k + 1 - j);
  double divisor = iacf[0];
  if (covariance) {
    divisor = variance;
    for (std::int64_t j = 1; j <= k; ++j) divisor *= 1.0 - a[static_cast<std::size_t>(j)] * a[static_cast<std::size_t>(j)];
  }
  numerics::VectorScale(iacf, k + 1, 1.0 / divisor);
}

}  // namespace quob::estimation

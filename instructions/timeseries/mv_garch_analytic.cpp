// Analytic per-entry scores of the normal DVE model with constant (or no) means: the
// variance recursion differentiated element by element, then
// dl/dtheta = 1/2 e'dH e - 1/2 tr(H^-1 dH) + (H^-1 u)_k for a mean constant k, e = H^-1 u.
#include <algorithm>

#include "instructions/timeseries/mv_garch_model.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

using numerics::PackedIndex;

}  // namespace

// Names the first option that rules out the element-by-element scores, or returns null when
// AnalyticScores applies. The order of the tests decides which option is reported if several
// conflict.
const char* MvGarchModel::AnalyticConflict() const {
  if (form != kMvDve) return "MV";
  if (!constants_only) return "REGRESSORS";
  if (shift_count > 0) return "XREGRESSORS";
  if (distribution != 1) return "DIST";
  if (asymmetric) return "ASYMMETRIC";
  if (integrated) return "I";
  return nullptr;
}

// The likelihood runs first because its pass leaves H, U and u filled at this theta, and the
// recursion below reads them. Scores are stored by parameter, m entries to a column, so parameter
// k at entry t sits at k * m + t.
bool MvGarchModel::AnalyticScores(const double* theta, double* scores, double* out) {
  if (!runtime::IsValidValue(MinusLogLikelihood(theta, out))) return false;
  // The hp and uq rows in front of the sample stay zero: the presample moments are held constant
  // when differentiating.
  const std::int64_t m = Length(), hrows = hp + m, urows = uq + m, means = n * mean_per;
  dh.assign(static_cast<std::size_t>(count * hrows * N), 0.0);
  du.assign(static_cast<std::size_t>(std::max<std::int64_t>(means, 1) * urows * N), 0.0);
  std::vector<double> inverse(static_cast<std::size_t>(N)), e(static_cast<std::size_t>(n));
  for (std::int64_t t = 0; t < m; ++t) {
    const double* ht = H(t);
    const double* ut = u.data() + t * n;
    std::copy(ht, ht + N, inverse.begin());
    if (numerics::CholeskyFactor(inverse.data(), n, numerics::kCholeskyInverse) != n) return false;
    numerics::MultiplySymVector(inverse.data(), ut, e.data(), n);
    for (std::int64_t k = 0; k < count; ++k) {
      double* d = dh.data() + (k * hrows + hp + t) * N;
      for (std::int64_t x = 0; x < N; ++x) {
        double v = 0;
        if (k >= c_base && k < c_base + c_count) v = k - c_base == x ? 1.0 : 0.0;
        for (std::int64_t j = 1; j <= q; ++j) {
          const std::int64_t at = a_base + (j - 1) * a_stride + x;
          if (k == at) v += U(t - j)[x];
          // A mean constant reaches H through the lagged residual products, so their derivative
          // passes through the ARCH coefficient as well as through the lagged dH below.
          if (k < means) v += theta[at] * du[static_cast<std::size_t>((k * urows + uq + t - j) * N + x)];
        }
        for (std::int64_t j = 1; j <= p; ++j) {
          const std::int64_t at = b_base + (j - 1) * b_stride + x;
          if (k == at) v += H(t - j)[x];
          v += theta[at] * dh[static_cast<std::size_t>((k * hrows + hp + t - j) * N + x)];
        }
        d[x] = v;
      }
      double score = 0.5 * numerics::QuadraticForm(d, e.data(), n) - 0.5 * numerics::TraceSymProduct(inverse.data(), d, n);
      if (k < means) score += e[static_cast<std::size_t>(k)];
      scores[k * m + t] = score;
    }
    // d(u_l u_r)/dmu_k of this entry for the later ones.
    for (std::int64_t k = 0; k < means; ++k) {
      double* d = du.data() + (k * urows + uq + t) * N;
      // With n = 2 and k = 0 the packed row (0,0), (1,0), (1,1) becomes -2u_0, -u_1, 0.
      for (std::int64_t l = 0; l < n; ++l)
        for (std::int64_t r = 0; r <= l; ++r) d[PackedIndex(l, r)] = -((l == k ? ut[r] : 0.0) + (r == k ? ut[l] : 0.0));
    }
  }
  return true;
}

}  // namespace quob::timeseries

// Analytic per-entry scores of the normal DVE model with constant (or no) means: the
// variance recursion differentiated element by element, then
// dl/dtheta = 1/2 e'dH e - 1/2 tr(H^-1 dH) + (H^-1 u)_k for a mean constant k, e = H^-1 u.
#include <algorithm>

#include "instructions/timeseries/garch/mv_garch_model.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

using numerics::PackedIndex;

}  // namespace

// Computes the derivative of each entry's log likelihood with respect to each parameter by
// carrying dH and the derivatives of the residual products forward through the variance recursion.
// AnalyticConflict names the first option that the formulas do not cover, or returns null when
// there is none. AnalyticScores handles the DVE form itself, where each packed element has its own
// recursion, and passes other forms to BekkScores, which needs full matrix products. Both run the
// likelihood first and then walk the entries in ascending order, since each step reads the
// derivative rows of earlier ones.
const char* MvGarchModel::AnalyticConflict() const {
  if (form != kMvDve && form != kMvBekk && form != kMvTbekk && form != kMvDbekk) return "MV";
  if (!constants_only) return "REGRESSORS";
  if (shift_count > 0) return "XREGRESSORS";
  if (distribution != 1) return "DIST";
  if (density != nullptr) return "DEN";
  if (asymmetric) return "ASYMMETRIC";
  if (integrated) return "I";
  return nullptr;
}

bool MvGarchModel::AnalyticScores(const double* theta, double* scores, double* out) {
  if (form != kMvDve) return BekkScores(theta, scores, out);
  // A missing likelihood means there is no valid path to differentiate at this theta.
  if (!runtime::IsValidValue(MinusLogLikelihood(theta, out))) return false;
  const std::int64_t m = Length(), hrows = hp + m, urows = uq + m, means = n * mean_per;
  // Laid out as parameter, then entry, then packed element, with hp leading rows for the entries
  // before the sample. Those rows stay zero, so the starting values are treated as independent of
  // the parameters. Reading lag p at t = 0 needs hp to be at least p.
  dh.assign(static_cast<std::size_t>(count * hrows * N), 0.0);
  // Only the mean constants move the residuals, so just they get rows; the minimum of one keeps
  // the array from being empty when there are no means.
  du.assign(static_cast<std::size_t>(std::max<std::int64_t>(means, 1) * urows * N), 0.0);
  std::vector<double> inverse(static_cast<std::size_t>(N)), e(static_cast<std::size_t>(n));
  for (std::int64_t t = 0; t < m; ++t) {
    const double* ht = H(t);
    const double* ut = u.data() + t * n;
    // The factorisation works in place, so it gets a copy of H(t). A result other than n means
    // H(t) could not be fully factored, and the scores are abandoned.
    std::copy(ht, ht + N, inverse.begin());
    if (numerics::CholeskyFactor(inverse.data(), n, numerics::kCholeskyInverse) != n) return false;
    numerics::MultiplySymVector(inverse.data(), ut, e.data(), n);
    for (std::int64_t k = 0; k < count; ++k) {
      double* d = dh.data() + (k * hrows + hp + t) * N;
      for (std::int64_t x = 0; x < N; ++x) {
        double v = 0;
        // The variance constant for packed element x enters that element alone, with derivative 1.
        if (k >= c_base && k < c_base + c_count) v = k - c_base == x ? 1.0 : 0.0;
        for (std::int64_t j = 1; j <= q; ++j) {
          const std::int64_t at = a_base + (j - 1) * a_stride + x;
          // Product rule for each lag: the coefficient's own derivative is the lagged value, and
          // the lagged value's derivative is scaled by the coefficient. For a b at lag 1 the sum
          // is H(t-1)[x] + b * dH(t-1)[x].
          if (k == at) v += U(t - j)[x];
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
      // A mean constant also shifts the residual directly, with du_k/dmu_k = -1, which turns -e'du
      // into +e_k. Means come first in theta, so k serves as the series number too.
      if (k < means) score += e[static_cast<std::size_t>(k)];
      scores[k * m + t] = score;
    }
    // d(u_l u_r)/dmu_k of this entry for the later ones.
    for (std::int64_t k = 0; k < means; ++k) {
      double* d = du.data() + (k * urows + uq + t) * N;
      // With residuals (2, 3) and k = 0 the packed derivatives are -4, -3, 0: the square of series
      // 0 gets both terms, the cross product one.
      for (std::int64_t l = 0; l < n; ++l)
        for (std::int64_t r = 0; r <= l; ++r) d[PackedIndex(l, r)] = -((l == k ? ut[r] : 0.0) + (r == k ? ut[l] : 0.0));
    }
  }
  return true;
}

// The BEKK family: dH = d(LL') + sum_j [M dX M' + (E_rc X M' + M X E_cr) for M's own
// element (r,c)], X = H(t-j) for the B blocks and U(t-j) for the A blocks.
bool MvGarchModel::BekkScores(const double* theta, double* scores, double* out) {
  if (!runtime::IsValidValue(MinusLogLikelihood(theta, out))) return false;
  const std::int64_t m = Length(), hrows = hp + m, urows = uq + m, means = n * mean_per, nn = n * n;
  dh.assign(static_cast<std::size_t>(count * hrows * N), 0.0);
  du.assign(static_cast<std::size_t>(std::max<std::int64_t>(means, 1) * urows * N), 0.0);
  std::vector<double> inverse(static_cast<std::size_t>(N)), e(static_cast<std::size_t>(n)), d(static_cast<std::size_t>(N));
  std::vector<double> tmp(static_cast<std::size_t>(N)), w(static_cast<std::size_t>(n));
  // Per lag and block: M, X M' and M X (n x n, column-major).
  const std::int64_t blocks = p + q;
  std::vector<double> ms(static_cast<std::size_t>(blocks * nn)), xmt(ms.size()), mx(ms.size());
  std::vector<std::int64_t> base(static_cast<std::size_t>(blocks)), stride_of(base.size());
  std::vector<int> code(base.size());
  // Blocks are numbered with the B lags first and the A lags after them. With p = q = 1, block 0
  // multiplies H(t-1) and block 1 multiplies U(t-1).
  for (std::int64_t j = 0; j < p; ++j) {
    base[static_cast<std::size_t>(j)] = b_base + j * b_stride;
    code[static_cast<std::size_t>(j)] = b_code;
  }
  for (std::int64_t j = 0; j < q; ++j) {
    base[static_cast<std::size_t>(p + j)] = a_base + j * a_stride;
    code[static_cast<std::size_t>(p + j)] = a_code;
  }
  for (std::int64_t g = 0; g < blocks; ++g) {
    // The coefficient matrices do not depend on the entry, so each is expanded once and kept for
    // the whole pass.
    const double* full = ExpandLag(theta + base[static_cast<std::size_t>(g)], code[static_cast<std::size_t>(g)]);
    std::copy(full, full + nn, ms.begin() + g * nn);
  }
  // The (r,c) of M that parameter offset x of a block moves (r = -1: none).
  const auto position = [&](int block_code, std::int64_t x, std::int64_t& r, std::int64_t& c) {
    if (block_code == kBlockFull) {
      // Full blocks are stored by column: with n = 3, offset 5 is row 2, column 1.
      r = x % n;
      c = x / n;
    } else if (block_code == kBlockDiagonal) {
      r = c = x;
    } else {
      // Lower triangles are packed by row: offset 4 gives r = 2, since 3 <= 4 < 6, and c = 4 - 3 =
      // 1.
      r = 0;
      while ((r + 1) * (r + 2) / 2 <= x) ++r;
      c = x - r * (r + 1) / 2;
    }
  };
  const double* lc = theta + c_base;
  const auto L = [&](std::int64_t i, std::int64_t k) { return k <= i ? lc[PackedIndex(i, k)] : 0.0; };
  for (std::int64_t t = 0; t < m; ++t) {
    const double* ht = H(t);
    const double* ut = u.data() + t * n;
    std::copy(ht, ht + N, inverse.begin());
    if (numerics::CholeskyFactor(inverse.data(), n, numerics::kCholeskyInverse) != n) return false;
    numerics::MultiplySymVector(inverse.data(), ut, e.data(), n);
    // These products are the same for every parameter, so they are formed once per entry, before
    // the parameter loop.
    for (std::int64_t g = 0; g < blocks; ++g) {
      const double* x = g < p ? H(t - 1 - g) : U(t - 1 - (g - p));
      const double* M = ms.data() + g * nn;
      double* XMt = xmt.data() + g * nn;
      double* MX = mx.data() + g * nn;
      for (std::int64_t a = 0; a < n; ++a)
        for (std::int64_t b = 0; b < n; ++b) {
          double s1 = 0, s2 = 0;
          for (std::int64_t k = 0; k < n; ++k) {
            s1 += numerics::SymmetricAt(x, a, k) * M[b + k * n];  // (X M')(a,b)
            s2 += M[a + k * n] * numerics::SymmetricAt(x, k, b);  // (M X)(a,b)
          }
          XMt[a + b * n] = s1;
          MX[a + b * n] = s2;
        }
    }
    for (std::int64_t k = 0; k < count; ++k) {
      std::fill(d.begin(), d.end(), 0.0);
      if (k >= c_base && k < c_base + c_count) {
        std::int64_t r = 0, c = 0;
        position(kBlockLower, k - c_base, r, c);
        // Moving L(r,c) changes row r and column r of LL'. On the diagonal element (r,r) both
        // terms apply and give 2 L(r,c).
        for (std::int64_t i = 0; i < n; ++i)
          for (std::int64_t l = 0; l <= i; ++l)
            d[static_cast<std::size_t>(PackedIndex(i, l))] = (i == r ? L(l, c) : 0.0) + (l == r ? L(i, c) : 0.0);
      }
      for (std::int64_t g = 0; g < blocks; ++g) {
        const std::int64_t lag = g < p ? g + 1 : g - p + 1;
        const double* M = ms.data() + g * nn;
        // M dX M' with the carried derivatives of the lagged matrix.
        const double* dx = g < p ? dh.data() + (k * hrows + hp + t - lag) * N
                                 : (k < means ? du.data() + (k * urows + uq + t - lag) * N : nullptr);
        // Null for an A block when k is not a mean constant, because the residual products then do
        // not depend on k.
        if (dx != nullptr) {
          numerics::MultiplyASAt(dx, M, tmp.data(), w.data(), n, n);
          for (std::int64_t x = 0; x < N; ++x) d[static_cast<std::size_t>(x)] += tmp[static_cast<std::size_t>(x)];
        }
        const std::int64_t offset = k - base[static_cast<std::size_t>(g)];
        const std::int64_t stride = g < p ? b_stride : a_stride;
        // Parameter k lies outside this block, so M itself does not move and the carried part
        // above is its whole contribution.
        if (offset < 0 || offset >= stride) continue;
        std::int64_t r = 0, c = 0;
        position(code[static_cast<std::size_t>(g)], offset, r, c);
        const double* XMt = xmt.data() + g * nn;
        const double* MX = mx.data() + g * nn;
        // E_rc X M' fills row r with row c of X M', and M X E_cr fills column r with column c of M
        // X. Element (r,r) receives both.
        for (std::int64_t i = 0; i < n; ++i)
          for (std::int64_t l = 0; l <= i; ++l)
            d[static_cast<std::size_t>(PackedIndex(i, l))] += (i == r ? XMt[c + l * n] : 0.0) + (l == r ? MX[i + c * n] : 0.0);
      }
      // Stored before moving on, because later entries read this row as their lagged dH.
      std::copy(d.begin(), d.end(), dh.begin() + (k * hrows + hp + t) * N);
      double score = 0.5 * numerics::QuadraticForm(d.data(), e.data(), n) - 0.5 * numerics::TraceSymProduct(inverse.data(), d.data(), n);
      if (k < means) score += e[static_cast<std::size_t>(k)];
      scores[k * m + t] = score;
    }
    for (std::int64_t k = 0; k < means; ++k) {
      double* dd = du.data() + (k * urows + uq + t) * N;
      for (std::int64_t l = 0; l < n; ++l)
        for (std::int64_t r = 0; r <= l; ++r) dd[PackedIndex(l, r)] = -((l == k ? ut[r] : 0.0) + (r == k ? ut[l] : 0.0));
    }
  }
  return true;
}

}  // namespace quob::timeseries

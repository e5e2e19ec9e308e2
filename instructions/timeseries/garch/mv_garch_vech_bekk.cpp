// The variance forms built from lagged variance and residual-product matrices: the
// diagonal VECH (element by element), EWMA, the full VECH and the BEKK family; and the
// VECH restatement of a fitted model.
#include <algorithm>

#include "instructions/timeseries/garch/mv_garch_model.h"
#include "numerics/packed_kernels.h"

namespace quob::timeseries {
namespace {

using numerics::PackedIndex;

}  // namespace

// Every packed element follows its own scalar recursion, so nothing here makes the matrix positive
// definite; that is left to LogDensity, and the method itself returns true in all cases. Lags
// reaching before entry 0 land in the slots PresampleFill wrote.
bool MvGarchModel::FormDve(const double* theta, std::int64_t t, double* out) {
  if (form == kMvEwma) {
    const double alpha = theta[extra_base];
    const double* h1 = H(t - 1);
    const double* u1 = U(t - 1);
    // The weights sum to one and there is no constant: alpha = 0.06, a lagged variance of 2 and a
    // lagged product of 5 give 1.88 + 0.30 = 2.18.
    for (std::int64_t e = 0; e < N; ++e) out[e] = (1 - alpha) * h1[e] + alpha * u1[e];
    return true;
  }
  // This assignment also clears what out held before the lag terms are added. An integrated model
  // without drift ignores the constant block.
  for (std::int64_t e = 0; e < N; ++e) out[e] = c_count > 0 && !integrated_nodrift ? theta[c_base + e] : 0.0;
  for (std::int64_t j = 1; j <= p; ++j) {
    const double* b = theta + b_base + (j - 1) * b_stride;
    const double* hj = H(t - j);
    for (std::int64_t e = 0; e < N; ++e) out[e] += b[e] * hj[e];
  }
  for (std::int64_t j = 1; j <= q; ++j) {
    const double* a = theta + a_base + (j - 1) * a_stride;
    const double* uj = U(t - j);
    for (std::int64_t e = 0; e < N; ++e) out[e] += a[e] * uj[e];
    // The asymmetric term comes on top of the ordinary one: with a = 0.05 and d = 0.02, a product
    // that counts in V has a total weight of 0.07.
    if (!asymmetric) continue;
    const double* d = theta + d_base + (j - 1) * d_stride;
    const double* vj = V(t - j);
    for (std::int64_t e = 0; e < N; ++e) out[e] += d[e] * vj[e];
  }
  AddShifts(out, theta, t, false);
  return true;
}

// Each element of H(t) may depend on all elements of the lagged matrices. A coefficient block is N
// x N by rows, so two variables (N = 3) use 9 coefficients per lag.
bool MvGarchModel::FormVech(const double* theta, std::int64_t t, double* out) {
  std::copy_n(theta + c_base, N, out);
  AddShifts(out, theta, t, false);
  const auto apply = [&](const double* block, const double* x) {
    for (std::int64_t r = 0; r < N; ++r) {
      double s = 0;
      for (std::int64_t l = 0; l < N; ++l) s += block[r * N + l] * x[l];
      out[r] += s;
    }
  };
  for (std::int64_t j = 1; j <= p; ++j) apply(theta + b_base + (j - 1) * b_stride, H(t - j));
  for (std::int64_t j = 1; j <= q; ++j) {
    apply(theta + a_base + (j - 1) * a_stride, U(t - j));
    if (asymmetric) apply(theta + d_base + (j - 1) * d_stride, V(t - j));
  }
  return true;
}

// A full block is returned as it stands, pointing into the parameters; other layouts are unpacked
// into the shared mat, so the result holds only until the next call. For n = 2, a packed block (a,
// b, c) becomes a, b, 0, c in column order.
const double* MvGarchModel::ExpandLag(const double* block, int code) {
  if (code == kBlockFull) return block;
  std::fill(mat.begin(), mat.end(), 0.0);
  for (std::int64_t j = 0; j < n; ++j) {
    if (code == kBlockDiagonal) {
      mat[static_cast<std::size_t>(j + j * n)] = block[j];
      continue;
    }
    for (std::int64_t k = 0; k <= j; ++k) mat[static_cast<std::size_t>(j + k * n)] = block[PackedIndex(j, k)];
  }
  return mat.data();
}

// Builds H(t) as a sum of products L L' and M S M', each positive semidefinite when its S is, so
// the sum is as well. The scratch arrays hwork and ework are shared with LogDensity, which runs
// only after this method is done.
bool MvGarchModel::FormBekk(const double* theta, std::int64_t t, double* out) {
  const std::int64_t m = Length();
  double* tmp = hwork.data();
  double* w = ework.data();
  std::fill_n(out, N, 0.0);
  const double* lc = theta + c_base;
  // Separate factors add x^2 F F' to C C', while the joint form shifts C by x F before squaring.
  // For one variable with C = 1, F = 2 and x = 3, that is 1 + 36 = 37 against 7^2 = 49.
  if (separate_factors) {
    numerics::CholeskyProduct(lc, tmp, n);
    for (std::int64_t e = 0; e < N; ++e) out[e] += tmp[e];
    for (std::int64_t r = 0; r < shift_count; ++r) {
      const double x = shifts[static_cast<std::size_t>(r * m + t)];
      numerics::CholeskyProduct(theta + v_base + r * c_count, tmp, n);
      for (std::int64_t e = 0; e < N; ++e) out[e] += x * x * tmp[e];
    }
  } else {
    double* f = qnext.data();
    std::copy_n(lc, N, f);
    for (std::int64_t r = 0; r < shift_count; ++r) {
      const double x = shifts[static_cast<std::size_t>(r * m + t)];
      const double* l = theta + v_base + r * c_count;
      for (std::int64_t e = 0; e < N; ++e) f[e] += x * l[e];
    }
    numerics::CholeskyProduct(f, tmp, n);
    for (std::int64_t e = 0; e < N; ++e) out[e] += tmp[e];
  }
  const auto add = [&](const double* block, int code, const double* x) {
    // With a diagonal M the product reduces to scaling each element by b_i b_k, so no matrix is
    // expanded: 0.9 * 0.8 * 0.5 = 0.36 for a covariance of 0.5.
    if (code == kBlockDiagonal) {
      for (std::int64_t i = 0; i < n; ++i)
        for (std::int64_t k = 0; k <= i; ++k) out[PackedIndex(i, k)] += block[i] * block[k] * x[PackedIndex(i, k)];
      return;
    }
    numerics::MultiplyASAt(x, ExpandLag(block, code), tmp, w, n, n);
    for (std::int64_t e = 0; e < N; ++e) out[e] += tmp[e];
  };
  for (std::int64_t j = 1; j <= p; ++j) add(theta + b_base + (j - 1) * b_stride, b_code, H(t - j));
  for (std::int64_t j = 1; j <= q; ++j) add(theta + a_base + (j - 1) * a_stride, a_code, U(t - j));
  if (asymmetric)
    for (std::int64_t j = 1; j <= q; ++j) add(theta + d_base + (j - 1) * d_stride, d_code, V(t - j));
  return true;
}

// Rewrites the first lag as one linear map on packed matrices. The coefficient matrices are zeroed
// first, so a lag the model lacks reads as zeros; for forms without such a map the result is false
// and c is left untouched.
bool MvGarchModel::VechForm(const double* theta, double* c, double* a, double* b, double* d) const {
  const auto NN = static_cast<std::size_t>(N * N);
  std::fill_n(a, NN, 0.0);
  std::fill_n(b, NN, 0.0);
  std::fill_n(d, NN, 0.0);
  switch (form) {
    case kMvDve:
      // Elementwise coefficients become the diagonals of the N x N matrices, at e * N + e.
      for (std::int64_t e = 0; e < N; ++e) {
        c[e] = integrated_nodrift ? 0.0 : theta[c_base + e];
        if (q > 0) a[e * N + e] = theta[a_base + e];
        if (p > 0) b[e * N + e] = theta[b_base + e];
        if (asymmetric && q > 0) d[e * N + e] = theta[d_base + e];
      }
      return true;
    case kMvVech:
      std::copy_n(theta + c_base, N, c);
      if (q > 0) std::copy_n(theta + a_base, NN, a);
      if (p > 0) std::copy_n(theta + b_base, NN, b);
      return true;
    case kMvBekk: case kMvTbekk: case kMvDbekk: {
      numerics::CholeskyProduct(theta + c_base, c, n);
      // vech(M S M') = K vech(S): column (m,a) of row (j,k) holds M(j,m)M(k,a) (+ M(j,a)M(k,m) off the diagonal).
      const auto kron = [&](const double* block, int code, double* out) {
        // The block is expanded into a local matrix because this method is const and cannot use
        // the mat store that ExpandLag fills.
        std::vector<double> full(static_cast<std::size_t>(n * n), 0.0);
        for (std::int64_t j = 0; j < n; ++j)
          for (std::int64_t k = 0; k < n; ++k) {
            double v = 0;
            if (code == kBlockFull) v = block[j + k * n];
            else if (code == kBlockDiagonal) v = j == k ? block[j] : 0.0;
            else if (k <= j) v = block[PackedIndex(j, k)];
            full[static_cast<std::size_t>(j + k * n)] = v;
          }
        const auto M = [&](std::int64_t r, std::int64_t s) { return full[static_cast<std::size_t>(r + s * n)]; };
        for (std::int64_t j = 0; j < n; ++j)
          for (std::int64_t k = 0; k <= j; ++k)
            for (std::int64_t mm = 0; mm < n; ++mm)
              for (std::int64_t aa = 0; aa <= mm; ++aa) {
                double v = M(j, mm) * M(k, aa);
                // An off-diagonal element of S appears once in packed form but twice in the full
                // matrix, hence the second product. With M(1,0) = 0.1 and M(1,1) = 0.4, the
                // covariance enters the second variance with weight 2 * 0.04 = 0.08.
                if (mm != aa) v += M(j, aa) * M(k, mm);
                out[PackedIndex(j, k) * N + PackedIndex(mm, aa)] = v;
              }
      };
      if (q > 0) kron(theta + a_base, a_code, a);
      if (p > 0) kron(theta + b_base, b_code, b);
      if (asymmetric && q > 0) kron(theta + d_base, d_code, d);
      return true;
    }
    default: return false;
  }
}

}  // namespace quob::timeseries

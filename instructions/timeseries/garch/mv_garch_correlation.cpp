// The multivariate forms built from one conditional variance per series: DIAGONAL, CC
// (constant correlations), DCC and ADCC (correlations from a Q recursion) and Cholesky
// (variances of orthogonalised residuals), with the simple, VARMA, spillover,
// exponential and Koutmos recursions of the variances.
#include <algorithm>
#include <cmath>

#include "instructions/timeseries/garch/mv_garch_model.h"
#include "numerics/packed_kernels.h"

namespace quob::timeseries {
namespace {

using numerics::PackedIndex;

// Builds the covariance matrix of one entry from a separate variance recursion for each series.
// UnivariateVariances writes just the diagonal of out. FormCorrelation clears out, advances the Q
// matrix for DCC and ADCC, has the variances computed and then applies the correlations of the
// form. Q is carried in qcur from call to call, so those two forms need the entries in order,
// starting at t = 0, which resets it. A false return means that theta gives no usable matrix at
// this entry.
constexpr double kLogVarianceLimit = 100;

}  // namespace

bool MvGarchModel::UnivariateVariances(const double* theta, std::int64_t t, double* out) {
  const std::int64_t m = Length();
  const bool log_form = variances == kVarExponential || variances == kVarKoutmos || exponential;
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t ii = PackedIndex(i, i);
    // With integrated_nodrift there is no constant to read, and the recursion starts from zero.
    double x = integrated_nodrift ? 0.0 : theta[c_base + i];
    for (std::int64_t j = 1; j <= p; ++j) {
      const double* b = theta + b_base + (j - 1) * b_stride;
      const double* hj = H(t - j);
      // The log forms carry log variances, so the lagged variance enters as its log and x is
      // exponentiated at the end.
      if (log_form) x += b[i] * std::log(hj[ii]);
      else if (b_code == kBlockFull)
        for (std::int64_t k = 0; k < n; ++k) x += b[i * n + k] * hj[PackedIndex(k, k)];
      else x += b[i] * hj[ii];
    }
    for (std::int64_t j = 1; j <= q; ++j) {
      const double* a = theta + a_base + (j - 1) * a_stride;
      const double* d = asymmetric ? theta + d_base + (j - 1) * d_stride : nullptr;
      const double* uj = U(t - j);
      const double* vj = V(t - j);
      const double* hj = H(t - j);
      if (log_form) {
        // |z_k| of the lagged entry; k is selected when it fed the asymmetry products.
        const auto z = [&](std::int64_t k) { return std::sqrt(uj[PackedIndex(k, k)] / hj[PackedIndex(k, k)]); };
        const auto selected = [&](std::int64_t k) { return vj[PackedIndex(k, k)] != 0; };
        if (variances == kVarKoutmos) {
          // With a = 0.2, d = 0.1 and |z| = 2, a selected shock adds 0.2 * 2 * 0.9 = 0.36 and
          // another one 0.44.
          for (std::int64_t k = 0; k < n; ++k) x += a[i * n + k] * z(k) * (selected(k) ? 1 - d[k] : 1 + d[k]);
        } else {
          x += a[i] * z(i);
          // Here the asymmetry is added rather than multiplied: the same numbers give 0.4 - 0.2 =
          // 0.2 when selected and 0.4 + 0.2 = 0.6 otherwise.
          if (d != nullptr) x += selected(i) ? -d[i] * z(i) : d[i] * z(i);
        }
        continue;
      }
      if (a_code == kBlockFull)
        for (std::int64_t k = 0; k < n; ++k) x += a[i * n + k] * uj[PackedIndex(k, k)];
      else x += a[i] * uj[ii];
      if (d != nullptr) x += d[i] * vj[ii];
    }
    for (std::int64_t r = 0; r < shift_count; ++r) x += theta[v_base + r * c_count + i] * shifts[static_cast<std::size_t>(r * m + t)];
    if (log_form) {
      // Tested before exp to stop explosive paths; written as a negated comparison so that NaN is
      // refused too.
      if (!(x <= kLogVarianceLimit)) return false;
      x = std::exp(x);
    }
    out[ii] = x;
  }
  return true;
}

bool MvGarchModel::FormCorrelation(const double* theta, std::int64_t t, double* out) {
  std::fill_n(out, N, 0.0);
  const double* r = theta + extra_base;
  if (form == kMvDcc || form == kMvAdcc) {
    const double a = dcc == kDccTes ? tes[0] : r[0], b = dcc == kDccTes ? tes[1] : r[1];
    const double g = form == kMvAdcc ? r[2] : 0.0;
    // The bounds leave a little room beyond the usual region, so a = 0.05 with b = 0.95 passes.
    // NaN fails the test.
    if (!(a >= -0.05 && b >= -0.05 && a + b <= 1.01)) return false;
    if (t == 0) qcur = qbar;
    // The first entry has no earlier H in the sample, so S supplies the variances that scale the
    // lagged products.
    const double* previous = t == 0 ? S.data() : H(t - 1);
    const double* u1 = U(t - 1);
    const double* v1 = V(t - 1);
    double* w = ework.data();
    // w holds 1/sqrt(w_i), so each product is scaled by w_i w_k.
    for (std::int64_t i = 0; i < n; ++i) {
      const double hii = previous[PackedIndex(i, i)];
      w[i] = dcc == kDccCor ? 1 / std::sqrt(hii)
                            : (dcc == kDccCdc ? 1 / std::sqrt(hii / qcur[static_cast<std::size_t>(PackedIndex(i, i))]) : 1.0);
    }
    double* next = hwork.data();
    for (std::int64_t i = 0; i < n; ++i)
      for (std::int64_t k = 0; k <= i; ++k) {
        const std::int64_t e = PackedIndex(i, k);
        const double scale = w[i] * w[k];
        const auto E = static_cast<std::size_t>(e);
        // The weights on qbar, the previous Q and the scaled products sum to one, which pulls Q
        // towards qbar. With a = 0.05 and b = 0.9, qbar keeps a weight of 0.05.
        double x = (1 - a - b) * qbar[E] + b * qcur[E] + a * u1[e] * scale;
        // Subtracting nbar centres the asymmetry term, so it adds nothing when the scaled product
        // equals nbar.
        if (form == kMvAdcc) x += g * (v1[e] * scale - nbar[E]);
        next[e] = x;
      }
    std::copy_n(next, N, qcur.begin());
  }
  if (!UnivariateVariances(theta, t, out)) return false;
  // The recursions that are not in logs can go to zero or below, and the roots taken later need
  // positive variances.
  for (std::int64_t i = 0; i < n; ++i)
    if (!(out[PackedIndex(i, i)] > 0)) return false;
  switch (form) {
    case kMvCc:
      // The correlations are packed without a diagonal: (1,0), (2,0), (2,1) are r[0], r[1], r[2].
      for (std::int64_t i = 1; i < n; ++i)
        for (std::int64_t j = 0; j < i; ++j)
          out[PackedIndex(i, j)] = std::sqrt(out[PackedIndex(i, i)] * out[PackedIndex(j, j)]) * r[i * (i - 1) / 2 + j];
      break;
    case kMvDcc: case kMvAdcc: {
      // sqrt(h_i / Q_ii) once per variable.
      double* sd = ework.data();
      // Dividing by Q_ii turns Q into a correlation matrix while scaling by the variances. With h
      // = (4, 9), Q_ii = (1, 4) and Q_10 = 1, sd is (2, 1.5) and the covariance is 3, a
      // correlation of 0.5. The weights held in ework are no longer needed by now.
      for (std::int64_t i = 0; i < n; ++i)
        sd[i] = std::sqrt(out[PackedIndex(i, i)] / qcur[static_cast<std::size_t>(PackedIndex(i, i))]);
      for (std::int64_t i = 1; i < n; ++i)
        for (std::int64_t j = 0; j < i; ++j) out[PackedIndex(i, j)] = sd[i] * sd[j] * qcur[static_cast<std::size_t>(PackedIndex(i, j))];
      break;
    }
    case kMvCholesky: {
      // L D L' with L unit lower triangular (F below the diagonal), D the variances.
      for (std::int64_t i = 0; i < n; ++i)
        for (std::int64_t j = 0; j <= i; ++j) {
          double s = 0;
          for (std::int64_t k = 0; k <= j; ++k) {
            const double lik = k == i ? 1.0 : r[i * (i - 1) / 2 + k];
            const double ljk = k == j ? 1.0 : r[j * (j - 1) / 2 + k];
            s += lik * out[PackedIndex(k, k)] * ljk;
          }
          qnext[static_cast<std::size_t>(PackedIndex(i, j))] = s;
        }
      break;
    }
    default: break;
  }
  return true;
}

}  // namespace quob::timeseries

// The layout of the multivariate GARCH parameter vector: block codes and strides by form,
// the labels of each block, the starting values from the presample S and the groups tied
// by integrated variances.
#include <cmath>
#include <cstdio>

#include "instructions/timeseries/garch/mv_garch_model.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"

namespace quob::timeseries {
namespace {

// Width of one label slot in bytes, terminator included. It must equal the slot size of the label
// array passed to Labels, or names would land across slot borders.
constexpr std::size_t kLabel = 33;

using numerics::PackedIndex;

std::size_t Z(std::int64_t i) { return static_cast<std::size_t>(i); }

// Number of parameters one lag of a block takes. For n = 3 and N = 6 this is 6 for packed or
// lower, 3 for diagonal, 9 for full, 36 for VECH and 0 for no block.
std::int64_t Stride(int code, std::int64_t n, std::int64_t N) {
  switch (code) {
    case kBlockPacked: case kBlockLower: return N;
    case kBlockDiagonal: return n;
    case kBlockFull: return n * n;
    case kBlockVech: return N * N;
    default: return 0;
  }
}

// "X" or "X{lag}" before the indices.
void Prefix(char* out, const char* letter, std::int64_t lags, std::int64_t lag) {
  // The lag is shown only when there is more than one, giving "A(1,1)" for a single lag but
  // "A{2}(1,1)" for the second of several. The 24 is the size of the caller's buffer.
  if (lags > 1) std::snprintf(out, 24, "%s{%d}", letter, static_cast<int>(lag));
  else std::snprintf(out, 24, "%s", letter);
}

// Returns the slot at the running position and advances it, so each call must be matched by
// exactly one parameter.
char* Put(char* labels, std::int64_t& at) { return labels + (at++) * static_cast<std::int64_t>(kLabel); }

// Writes labels lag by lag and, within a lag, row by row, and must produce as many per lag as
// Stride gives for the same code. With zero lags it writes nothing and leaves the position alone.
void BlockLabels(char* labels, std::int64_t& at, std::int64_t n, std::int64_t lags, int code, const char* letter) {
  const std::int64_t N = n * (n + 1) / 2;
  char pre[24];
  for (std::int64_t lag = 1; lag <= lags; ++lag) {
    Prefix(pre, letter, lags, lag);
    switch (code) {
      case kBlockDiagonal:
        for (std::int64_t j = 1; j <= n; ++j) std::snprintf(Put(labels, at), kLabel, "%s(%d)", pre, static_cast<int>(j));
        break;
      case kBlockFull:
        for (std::int64_t j = 1; j <= n; ++j)
          for (std::int64_t k = 1; k <= n; ++k)
            std::snprintf(Put(labels, at), kLabel, "%s(%d,%d)", pre, static_cast<int>(j), static_cast<int>(k));
        break;
      case kBlockVech:
        for (std::int64_t j = 1; j <= n; ++j)
          for (std::int64_t k = 1; k <= j; ++k)
            for (std::int64_t l = 1; l <= N; ++l)
              std::snprintf(Put(labels, at), kLabel, "%s(%d,%d)(%d)", pre, static_cast<int>(j), static_cast<int>(k),
                            static_cast<int>(l));
        break;
      // Packed and lower-triangular blocks share this order: (1,1), (2,1), (2,2) and so on.
      default:
        for (std::int64_t j = 1; j <= n; ++j)
          for (std::int64_t k = 1; k <= j; ++k)
            std::snprintf(Put(labels, at), kLabel, "%s(%d,%d)", pre, static_cast<int>(j), static_cast<int>(k));
        break;
    }
  }
}

// The diagonal positions of one lag of a block.
template <typename F>
void ForDiagonal(int code, std::int64_t n, std::int64_t N, F f) {
  if (code == kBlockVech) {
    for (std::int64_t m = 0; m < N; ++m) f(m * N + m);
    return;
  }
  for (std::int64_t j = 0; j < n; ++j) {
    if (code == kBlockDiagonal) f(j);
    else if (code == kBlockFull) f(j * n + j);
    else f(PackedIndex(j, j));
  }
}

}  // namespace

const char* MvGarchModel::Title() const {
  // The buffer is shared between calls: a title built from a pattern is overwritten by the next
  // such call, so a caller that needs to keep it must copy it.
  static char title[256];
  const char* suffix = "";
  switch (variances) {
    case kVarVarma: suffix = "with VARMA Variances"; break;
    case kVarSpillover: suffix = "with Spillover Variances"; break;
    case kVarKoutmos: suffix = "with Koutmos EGARCH Variances"; break;
    case kVarExponential: suffix = "with E-GARCH Variances"; break;
    default: break;
  }
  const char* pattern = nullptr;
  switch (form) {
    case kMvBekk: return "MV-GARCH, BEKK";
    case kMvTbekk: return "MV-GARCH, Triangular BEKK";
    case kMvDbekk: return "MV-GARCH, Diagonal BEKK";
    case kMvVech: return "MV-GARCH, VECH";
    case kMvEwma: return "MV-GARCH, EWMA";
    case kMvDiagonal: pattern = "MV-Diagonal GARCH %s"; break;
    case kMvCc: pattern = "MV-CC GARCH %s"; break;
    case kMvDcc: pattern = "MV-DCC GARCH %s"; break;
    case kMvAdcc: pattern = "MV-ADCC GARCH %s"; break;
    case kMvCholesky: pattern = "MV-Cholesky GARCH %s"; break;
    default: return "MV-GARCH";
  }
  std::snprintf(title, sizeof title, pattern, suffix);
  return title;
}

// Turns the chosen form into block shapes, then places the blocks one after another: mean,
// constants, A lags, B lags, D lags, variance shifts, extra parameters, shape. With two mean
// coefficients, CC, n = 2, p = q = 1 and simple symmetric variances, the bases are 2, 4, 6, 8, 8
// and 8 and the shape sits at 9. It also adjusts some option flags, so those are final only after
// this call.
void MvGarchModel::Layout() {
  N = n * (n + 1) / 2;
  const bool correlation = form == kMvDiagonal || form == kMvCc || form == kMvDcc || form == kMvAdcc || form == kMvCholesky;
  switch (form) {
    case kMvBekk: c_form = kConstFactor; a_code = b_code = d_code = kBlockFull; break;
    case kMvTbekk: c_form = kConstFactor; a_code = b_code = d_code = kBlockLower; break;
    case kMvDbekk: c_form = kConstFactor; a_code = b_code = d_code = kBlockDiagonal; break;
    case kMvVech: c_form = kConstPacked; a_code = b_code = d_code = kBlockVech; start_a = 0.1; start_b = 0.65; break;
    case kMvEwma: c_form = kConstNone; a_code = b_code = d_code = kBlockNone; asymmetric = false; break;
    case kMvDve: c_form = kConstPacked; a_code = b_code = d_code = kBlockPacked; break;
    default: c_form = kConstDiagonal; break;
  }
  if (correlation) {
    a_code = b_code = d_code = kBlockDiagonal;
    // VARMA lets both A and B carry cross effects, while spillover and Koutmos variances do so in
    // A alone.
    if (variances == kVarVarma) a_code = b_code = kBlockFull;
    if (variances == kVarSpillover || variances == kVarKoutmos) a_code = kBlockFull;
    if (variances == kVarKoutmos) {
      asymmetric = exponential = true;
      start_d = 0.2;
    }
  }
  // The sum-to-one constraint is kept just for the default form and for simple, non-exponential
  // variances of the correlation forms; elsewhere the request is dropped.
  integrated = integrated && !exponential && (form == kMvDve || (correlation && variances == kVarSimple));
  if (!integrated) integrated_nodrift = false;
  c_count = c_form == kConstNone ? 0 : (c_form == kConstDiagonal ? n : N);
  a_stride = Stride(a_code, n, N);
  b_stride = Stride(b_code, n, N);
  // A zero stride makes the D block take no room, so v_base then equals d_base.
  d_stride = asymmetric ? Stride(d_code, n, N) : 0;
  switch (form) {
    case kMvEwma: extra_count = 1; break;
    case kMvCc: case kMvCholesky: extra_count = n * (n - 1) / 2; break;
    case kMvDcc: extra_count = dcc == kDccTes ? 0 : 2; break;
    case kMvAdcc: extra_count = 3; break;
    default: extra_count = 0; break;
  }
  c_base = TotalMean();
  a_base = c_base + c_count;
  b_base = a_base + q * a_stride;
  d_base = b_base + p * b_stride;
  v_base = d_base + q * d_stride;
  // Each variance shifter has one coefficient per variance constant, so a form without constants
  // gets none.
  extra_base = v_base + shift_count * c_count;
  shape_base = extra_base + extra_count;
  count = shape_base + (shape_estimated ? 1 : 0);
  // Set after count has been computed from the real position; -1 then marks that there is no shape
  // parameter in theta.
  if (!shape_estimated) shape_base = -1;
  hp = std::max<std::int64_t>({p, q, 1});  // the exponential forms read H at the ARCH lags too
  uq = std::max<std::int64_t>(q, 1);
  const auto m = Z(Length()), NN = Z(N);
  // h, uu and vv have extra rows in front of the sample for lagged values, at least one each,
  // while hout covers just the sample entries.
  h.assign((Z(hp) + m) * NN, 0.0);
  hout.assign(m * NN, 0.0);
  uu.assign((Z(uq) + m) * NN, 0.0);
  vv.assign((Z(uq) + m) * NN, 0.0);
  u.assign(m * Z(n), 0.0);
  for (auto* v : {&qbar, &nbar, &qcur, &qnext, &hwork}) v->assign(NN, 0.0);
  // An S of the right size is kept, unlike the work arrays above, which are cleared at each call.
  if (S.size() != NN) S.assign(NN, 0.0);
  ework.assign(Z(n) * 3, 0.0);
  mat.assign(Z(n * n), 0.0);
}

// A running position replaces the bases from Layout, so the blocks must be written in exactly that
// order; a missing or surplus label would shift the names of the parameters after it.
void MvGarchModel::Labels(char* labels, const char* const* shift_labels) const {
  std::int64_t at = c_base;
  const auto constant_labels = [&](const char* letter) {
    for (std::int64_t j = 1; j <= n; ++j) {
      if (c_form == kConstDiagonal) {
        std::snprintf(Put(labels, at), kLabel, "%s(%d)", letter, static_cast<int>(j));
        continue;
      }
      for (std::int64_t k = 1; k <= j; ++k)
        std::snprintf(Put(labels, at), kLabel, "%s(%d,%d)", letter, static_cast<int>(j), static_cast<int>(k));
    }
  };
  if (c_form != kConstNone) constant_labels("C");
  // The EWMA form has zero strides although p and q may be positive; passing zero lags keeps
  // labels from being written for parameters that do not exist.
  BlockLabels(labels, at, n, a_stride > 0 ? q : 0, a_code, "A");
  BlockLabels(labels, at, n, b_stride > 0 ? p : 0, b_code, "B");
  if (asymmetric) BlockLabels(labels, at, n, q, d_code, "D");
  for (std::int64_t r = 0; r < shift_count && c_form != kConstNone; ++r) constant_labels(shift_labels[r]);
  switch (form) {
    case kMvEwma: std::snprintf(Put(labels, at), kLabel, "Alpha"); break;
    case kMvCc: case kMvCholesky:
      for (std::int64_t i = 2; i <= n; ++i)
        for (std::int64_t j = 1; j < i; ++j)
          std::snprintf(Put(labels, at), kLabel, "%s(%d,%d)", form == kMvCc ? "R" : "F", static_cast<int>(i), static_cast<int>(j));
      break;
    case kMvDcc:
      if (extra_count > 0) {
        std::snprintf(Put(labels, at), kLabel, "DCC(A)");
        std::snprintf(Put(labels, at), kLabel, "DCC(B)");
      }
      break;
    case kMvAdcc:
      for (int j = 1; j <= 3; ++j) std::snprintf(Put(labels, at), kLabel, "DCC(%d)", j);
      break;
    default: break;
  }
  // A fixed shape gets a label too, one slot past the estimated parameters, so the label array
  // needs room for that row.
  if (shape_estimated || fixed_shape != 0)
    std::snprintf(Put(labels, at), kLabel, "%s", distribution == 3 ? "Shape(GED)" : "Shape(t degrees)");
}

// Chooses values consistent with the presample matrix S, which must be set beforehand. Mean
// coefficients are not touched, and an integrated model without drift keeps whatever theta holds
// for its constants.
void MvGarchModel::StartValues(double* theta) const {
  const double a = start_a, b = start_b;
  if (!integrated_nodrift) {
    if (c_form == kConstDiagonal) {
      for (std::int64_t i = 0; i < n; ++i) {
        const double sii = S[Z(PackedIndex(i, i))];
        // The share left by the starting A and B goes to the constant, so that the implied
        // long-run variance matches S. With 0.1 and 0.65 the constant is a quarter of it.
        // Exponential forms store a logarithm instead.
        theta[c_base + i] = exponential ? std::log((1 - b) * sii) : (1 - a - b) * sii;
      }
    } else if (c_form == kConstPacked) {
      for (std::int64_t k = 0; k < N; ++k) theta[c_base + k] = (1 - a - b) * S[Z(k)];
    } else if (c_form == kConstFactor) {
      // The constant is held as a triangular factor in these forms, so the scaled matrix is
      // factored before it is stored.
      std::vector<double> f(S);
      for (double& x : f) x *= 1 - a - b;
      numerics::CholeskyFactor(f.data(), n, numerics::kCholeskyFactorOnly);
      std::copy(f.begin(), f.end(), theta + c_base);
    }
  }
  const auto block = [&](std::int64_t base, int code, std::int64_t stride, std::int64_t lags, double x) {
    if (stride == 0 || lags == 0) return;
    // The total is spread evenly over the lags, so 0.1 over two lags starts each at 0.05.
    double value = x / static_cast<double>(lags);
    // In the BEKK forms the coefficients enter as products, so the square root is stored: a share
    // of 0.09 becomes 0.3. A full block with diagonal constants belongs to a correlation form and
    // enters linearly, so it is excluded.
    if (code == kBlockLower || (code == kBlockFull && c_form != kConstDiagonal) || (code == kBlockDiagonal && c_form == kConstFactor))
      value = std::sqrt(value);
    for (std::int64_t lag = 0; lag < lags; ++lag) {
      // Cross effects start at zero; only the own-effect positions are then set.
      std::fill_n(theta + base + lag * stride, stride, 0.0);
      ForDiagonal(code, n, N, [&](std::int64_t at) { theta[base + lag * stride + at] = value; });
    }
  };
  block(a_base, a_code, a_stride, q, a);
  block(b_base, b_code, b_stride, p, b);
  if (asymmetric) block(d_base, d_code, d_stride, q, start_d);
  std::fill(theta + v_base, theta + extra_base, 0.0);
  double* x = theta + extra_base;
  switch (form) {
    case kMvEwma: x[0] = 0.1; break;
    case kMvDcc: if (extra_count > 0) { x[0] = 0.1; x[1] = 0.8; } break;
    case kMvAdcc: x[0] = 0.1; x[1] = 0.8; x[2] = 0; break;
    case kMvCc:
      for (std::int64_t i = 1, at = 0; i < n; ++i)
        for (std::int64_t j = 0; j < i; ++j)
          x[at++] = S[Z(PackedIndex(i, j))] / std::sqrt(S[Z(PackedIndex(i, i))] * S[Z(PackedIndex(j, j))]);
      break;
    case kMvCholesky: {
      // S = L D L' with L unit lower triangular: L's columns are the factor's scaled by its diagonal.
      std::vector<double> f(S);
      numerics::CholeskyFactor(f.data(), n, numerics::kCholeskyFactorOnly);
      for (std::int64_t i = 1, at = 0; i < n; ++i)
        for (std::int64_t j = 0; j < i; ++j) {
          const double d = f[Z(PackedIndex(j, j))];
          // For S = (4; 2, 5) the factor is (2; 1, 2), so the starting value is 1 / 2. A zero
          // pivot gives zero instead of a division by zero.
          x[at++] = d != 0 ? f[Z(PackedIndex(i, j))] / d : 0.0;
        }
      break;
    }
    default: break;
  }
  if (shape_estimated) theta[shape_base] = 5;
}

// Lists, for each variance element, the indices of the A and B coefficients that must sum to one.
// The first index is the one that is adjusted. The list is empty when the model is not integrated
// or has no lags.
std::vector<std::vector<std::int64_t>> MvGarchModel::IntegratedGroups() const {
  std::vector<std::vector<std::int64_t>> groups;
  if (!integrated || p + q == 0) return groups;
  // Integration survives Layout with either diagonal blocks, giving n groups, or packed ones,
  // giving N.
  const std::int64_t elements = a_code == kBlockDiagonal || b_code == kBlockDiagonal ? n : N;
  for (std::int64_t e = 0; e < elements; ++e) {
    std::vector<std::int64_t> g;
    // The last ARCH lag leads, or the last GARCH lag when q is zero. The loops below add it a
    // second time and the erase removes that copy: with bases 4 and 6 and p = q = 1, the first
    // group goes from 4, 4, 6 to 4, 6.
    g.push_back(q > 0 ? a_base + (q - 1) * a_stride + e : b_base + (p - 1) * b_stride + e);
    for (std::int64_t j = 0; j < q; ++j) g.push_back(a_base + j * a_stride + e);
    for (std::int64_t j = 0; j < p; ++j) g.push_back(b_base + j * b_stride + e);
    g.erase(std::find(g.begin() + 1, g.end(), g.front()));
    groups.push_back(g);
  }
  return groups;
}

// Adds what is missing from one to each group's leading coefficient. Values 0.10 and 0.85 become
// 0.15 and 0.85, and a second call changes nothing beyond rounding. The result is not bounded, so
// the leading coefficient turns negative when the others sum to more than one.
void MvGarchModel::ApplyIntegratedConstraint(double* theta) const {
  for (const auto& g : IntegratedGroups()) {
    double x = 1;
    for (std::int64_t i : g) x -= theta[i];
    theta[g.front()] += x;
  }
}

}  // namespace quob::timeseries

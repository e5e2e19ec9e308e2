// The multivariate GARCH model: layout, labels, starting values, the mean model shared by
// the series, and the per-entry likelihood frame (presample, variance, residuals, density,
// residual products).
#include "instructions/timeseries/mv_garch_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "numerics/bivariate_normal.h"
#include "numerics/cholesky.h"
#include "numerics/multivariate_densities.h"
#include "numerics/packed_kernels.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

// Bytes per label slot, terminator included, so snprintf cuts a label at 32 characters.
constexpr std::size_t kLabel = 33;
constexpr double kInverseTwoPi = 0.15915494309189535;
constexpr double kHalfLog2Pi = 0.9189385332046728;

using numerics::PackedIndex;

std::size_t Z(std::int64_t i) { return static_cast<std::size_t>(i); }

// Parameters in one lag of a block. For n = 3, N = 6: diagonal 3, packed or lower 6, full 9, VECH
// 36; a block of any other code takes no room.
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
  if (lags > 1) std::snprintf(out, 24, "%s{%d}", letter, static_cast<int>(lag));
  else std::snprintf(out, 24, "%s", letter);
}

// Returns the current slot and moves the position on, so the order of the calls is the order of
// the labels.
char* Put(char* labels, std::int64_t& at) { return labels + (at++) * static_cast<std::int64_t>(kLabel); }

// Lag is the outermost loop, matching the base + lag * stride addressing of the coefficients;
// changing the loop order here would attach labels to the wrong parameters.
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
      // The first pair of indices is the element of H being explained, and the last is the packed
      // position of the source element. With n = 2, "A(2,1)(3)" is row 1, column 2 of the 3 by 3
      // block, offset 5.
      case kBlockVech:
        for (std::int64_t j = 1; j <= n; ++j)
          for (std::int64_t k = 1; k <= j; ++k)
            for (std::int64_t l = 1; l <= N; ++l)
              std::snprintf(Put(labels, at), kLabel, "%s(%d,%d)(%d)", pre, static_cast<int>(j), static_cast<int>(k),
                            static_cast<int>(l));
        break;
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
  // The VECH block is an N by N matrix stored by rows, so its diagonal ties an element of H to its
  // own lag.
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

// Solves the normal equations: X'X is gathered in packed lower form, inverted in place through its
// Cholesky factor and multiplied by X'y. The regressors lie one after another in columns of m
// entries.
void LeastSquaresFit(const double* columns, std::int64_t k, std::int64_t m, const double* y, double* beta) {
  std::vector<double> xx(Z(k * (k + 1) / 2), 0.0), xy(Z(k), 0.0);
  for (std::int64_t t = 0; t < m; ++t)
    for (std::int64_t i = 0; i < k; ++i) {
      const double xi = columns[i * m + t];
      xy[Z(i)] += xi * y[t];
      for (std::int64_t j = 0; j <= i; ++j) xx[Z(PackedIndex(i, j))] += xi * columns[j * m + t];
    }
  numerics::CholeskyFactor(xx.data(), k, numerics::kCholeskyInverse);
  for (std::int64_t i = 0; i < k; ++i) {
    double b = 0;
    for (std::int64_t j = 0; j < k; ++j) b += numerics::SymmetricAt(xx.data(), i, j) * xy[Z(j)];
    beta[i] = b;
  }
}

// Expected value of e_i e_k counted where both residuals are on their signed side, for normal
// residuals with covariance s. Example: unit variances and covariance 0.5 give 0.5 * 1/3 + 0.866 *
// 0.159 = 0.304, while a diagonal element is half its variance.
void ExpectedNegativeProducts(const double* s, std::int64_t n, const std::vector<double>& sign, double* out) {
  for (std::int64_t i = 0; i < n; ++i) {
    out[PackedIndex(i, i)] = s[PackedIndex(i, i)] / 2;
    for (std::int64_t k = 0; k < i; ++k) {
      double c = s[PackedIndex(i, k)];
      const double e = std::sqrt(s[PackedIndex(i, i)] * s[PackedIndex(k, k)]);
      // Opposite signs for the pair amount to negating one of the two residuals: the covariance
      // changes sign before the formula and the result changes back after it. Two equal signs need
      // no change, by the symmetry of the normal distribution.
      const bool flip = !sign.empty() && sign[Z(i)] * sign[Z(k)] < 0;
      if (flip) c = -c;
      const double rho = e > 0 ? c / e : 0.0;
      double value = c * numerics::BivariateNormalCDF(0, 0, rho) + std::sqrt(std::max(0.0, 1 - rho * rho)) * e * kInverseTwoPi;
      out[PackedIndex(i, k)] = flip ? -value : value;
    }
  }
}

// The titles with a variance suffix are built in one static buffer, so the next such call
// overwrites the text an earlier pointer refers to.
const char* MvGarchModel::Title() const {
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

// Fixes the order of theta as means, C, A lags, B lags, D lags, shifts, extra parameters and
// shape, then sizes the work arrays to match. Labels, StartValues and the likelihood rely on these
// offsets, so this must run before them and again after a change of form, lags or sample. Example:
// DVE with n = 2, p = q = 1, two means and no asymmetry, shifts or shape has c_base 2, a_base 5,
// b_base 8 and count 11.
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
    // The correlation forms model n variances. VARMA widens both the A and B blocks to n by n;
    // spillover and Koutmos widen A alone.
    a_code = b_code = d_code = kBlockDiagonal;
    if (variances == kVarVarma) a_code = b_code = kBlockFull;
    if (variances == kVarSpillover || variances == kVarKoutmos) a_code = kBlockFull;
    // Koutmos variances imply the exponential and asymmetric terms whatever the caller set. This
    // has to come before the integrated test and d_stride, which read those flags.
    if (variances == kVarKoutmos) {
      asymmetric = exponential = true;
      start_d = 0.2;
    }
  }
  // The sum-to-one restriction survives for DVE and for correlation forms with simple variances;
  // elsewhere the request is dropped, and the no-drift variant with it.
  integrated = integrated && !exponential && (form == kMvDve || (correlation && variances == kVarSimple));
  if (!integrated) integrated_nodrift = false;
  c_count = c_form == kConstNone ? 0 : (c_form == kConstDiagonal ? n : N);
  a_stride = Stride(a_code, n, N);
  b_stride = Stride(b_code, n, N);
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
  extra_base = v_base + shift_count * c_count;
  shape_base = extra_base + extra_count;
  count = shape_base + (shape_estimated ? 1 : 0);
  // A fixed shape has no place in theta; -1 marks that, and readers test shape_estimated before
  // using the index.
  if (!shape_estimated) shape_base = -1;
  hp = std::max<std::int64_t>({p, q, 1});  // the exponential forms read H at the ARCH lags too
  // At least one presample row is kept even with q = 0, because PresampleFill writes V(-1) for the
  // asymmetric forms.
  uq = std::max<std::int64_t>(q, 1);
  const auto m = Z(Length()), NN = Z(N);
  // h, uu and vv carry their presample rows in front of the sample so that lags at the first
  // entries need no special case. hout and u start at entry 0.
  h.assign((Z(hp) + m) * NN, 0.0);
  hout.assign(m * NN, 0.0);
  uu.assign((Z(uq) + m) * NN, 0.0);
  vv.assign((Z(uq) + m) * NN, 0.0);
  u.assign(m * Z(n), 0.0);
  for (auto* v : {&qbar, &nbar, &qcur, &qnext, &hwork}) v->assign(NN, 0.0);
  // An S of the right size is kept, so laying the model out again does not lose the residual
  // covariance found by FitMean.
  if (S.size() != NN) S.assign(NN, 0.0);
  ework.assign(Z(n) * 3, 0.0);
  mat.assign(Z(n * n), 0.0);
}

// Labels start at c_base; the slots of the mean coefficients before it are left for the caller.
// The order here must follow Layout.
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
  // A block without parameters is passed zero lags, since BlockLabels would otherwise give it
  // packed labels through its default case.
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
  // A fixed nonzero shape is labelled too, although count excludes it, so the buffer then needs
  // count + 1 slots.
  if (shape_estimated || fixed_shape != 0)
    std::snprintf(Put(labels, at), kLabel, "%s", distribution == 3 ? "Shape(GED)" : "Shape(t degrees)");
}

// Kind 0 is an ordinary regressor, taken from the live pairs if there are any. Kind 1 is a lagged
// residual of the first series and the remaining kinds its lagged variance. Residuals before the
// sample read as 0; variances reach back through the hp presample rows and are 0 beyond. With hp =
// 1 and lag 2, entry 0 gives back = -2 and so 0.
double MvGarchModel::ColumnValue(std::int64_t column, std::int64_t t) const {
  const int kind = column_kind.empty() ? 0 : column_kind[Z(column)];
  if (kind == 0) {
    if (!live.empty()) return estimation::PairValue(live[Z(column)], start + t);
    return columns[Z(column * Length() + t)];
  }
  const std::int64_t back = t - column_lag[Z(column)];
  if (kind == 1) return back >= 0 ? u[Z(back * n)] : 0.0;
  return back >= -hp ? h[Z((back + hp) * N)] : 0.0;
}

double MvGarchModel::Residual(const double* theta, std::int64_t i, std::int64_t t) const {
  const std::int64_t m = Length();
  double e = y[Z(i * m + t)];
  const std::int64_t k = CountOf(i), first = ColumnOf(i);
  if (k == 0) return e;
  const double* b = theta + BaseOf(i);
  if (constants_only) return e - b[0];
  // Live and generated columns are evaluated at the moment of use, because their values can change
  // with the parameters while the stored columns hold those of the last fit.
  if (!live.empty() || !column_kind.empty()) {
    for (std::int64_t j = 0; j < k; ++j) e -= b[j] * ColumnValue(first + j, t);
    return e;
  }
  for (std::int64_t j = 0; j < k; ++j) e -= b[j] * columns[Z((first + j) * m + t)];
  return e;
}

// Fits the means and leaves in S the average cross product of the residuals, divided by m without
// a degrees-of-freedom correction. StartValues and PresampleFill both build on S.
void MvGarchModel::FitMean(double* theta) {
  const std::int64_t m = Length();
  // %MVGAVGE and %GARCHV columns: variances 0, residuals 0 at first, three passes each
  // with the previous pass's residuals.
  const int passes = column_kind.empty() ? 1 : 3;
  if (passes > 1) {
    std::fill(h.begin(), h.end(), 0.0);
    std::fill(u.begin(), u.end(), 0.0);
  }
  for (int pass = 0; pass < passes; ++pass) {
    // The generated columns are copied into storage because FitMeanPass reads the regressors from
    // there.
    if (passes > 1) {
      const std::int64_t count_columns = static_cast<std::int64_t>(column_kind.size());
      for (std::int64_t c = 0; c < count_columns; ++c)
        for (std::int64_t t = 0; t < m; ++t) columns[Z(c * m + t)] = ColumnValue(c, t);
    }
    FitMeanPass(theta);
    if (passes > 1) {
      // The new residuals go to a separate array: ColumnValue reads u at earlier entries, and
      // writing in place would mix two passes within one set of residuals.
      std::vector<double> fresh(u.size());
      for (std::int64_t t = 0; t < m; ++t)
        for (std::int64_t i = 0; i < n; ++i) fresh[Z(t * n + i)] = Residual(theta, i, t);
      u = fresh;
    }
  }
  S.assign(Z(n * (n + 1) / 2), 0.0);
  std::vector<double> e(Z(n));
  for (std::int64_t t = 0; t < m; ++t) {
    for (std::int64_t i = 0; i < n; ++i) e[Z(i)] = passes > 1 ? u[Z(t * n + i)] : Residual(theta, i, t);
    numerics::AddScaledOuterProduct(S.data(), e.data(), n, 1.0);
  }
  for (double& s : S) s /= static_cast<double>(m);
}

// Series are fitted one at a time, by the sample mean or by least squares; a series without
// coefficients leaves theta untouched.
void MvGarchModel::FitMeanPass(double* theta) {
  const std::int64_t m = Length();
  for (std::int64_t i = 0; i < n; ++i) {
    if (CountOf(i) == 0) continue;
    const double* yi = y.data() + i * m;
    if (constants_only) {
      double sum = 0;
      for (std::int64_t t = 0; t < m; ++t) sum += yi[t];
      theta[BaseOf(i)] = sum / static_cast<double>(m);
    } else {
      LeastSquaresFit(columns.data() + ColumnOf(i) * m, CountOf(i), m, yi, theta + BaseOf(i));
    }
  }
}

// Needs Layout and the S of FitMean. Fills theta from c_base on and does not touch the mean
// coefficients.
void MvGarchModel::StartValues(double* theta) const {
  const double a = start_a, b = start_b;
  if (!integrated_nodrift) {
    if (c_form == kConstDiagonal) {
      for (std::int64_t i = 0; i < n; ++i) {
        const double sii = S[Z(PackedIndex(i, i))];
        // The constant is chosen so that the recursion's long-run variance equals S. With a = 0.1,
        // b = 0.65 and a variance of 4 it is 0.25 * 4 = 1. The exponential form works in logs.
        theta[c_base + i] = exponential ? std::log((1 - b) * sii) : (1 - a - b) * sii;
      }
    } else if (c_form == kConstPacked) {
      for (std::int64_t k = 0; k < N; ++k) theta[c_base + k] = (1 - a - b) * S[Z(k)];
    } else if (c_form == kConstFactor) {
      // Here the constant enters as a factor times its transpose, so the scaled S is replaced by
      // its Cholesky factor.
      std::vector<double> f(S);
      for (double& x : f) x *= 1 - a - b;
      numerics::CholeskyFactor(f.data(), n, numerics::kCholeskyFactorOnly);
      std::copy(f.begin(), f.end(), theta + c_base);
    }
  }
  const auto block = [&](std::int64_t base, int code, std::int64_t stride, std::int64_t lags, double x) {
    if (stride == 0 || lags == 0) return;
    double value = x / static_cast<double>(lags);
    // BEKK coefficients multiply from both sides and so act as squares: a target weight of 0.09
    // starts at 0.3. A full block with a diagonal constant belongs to the correlation forms,
    // enters linearly and keeps the plain value.
    if (code == kBlockLower || (code == kBlockFull && c_form != kConstDiagonal) || (code == kBlockDiagonal && c_form == kConstFactor))
      value = std::sqrt(value);
    // The weight is split evenly over the lags and placed on the diagonal, so cross effects start
    // at zero.
    for (std::int64_t lag = 0; lag < lags; ++lag) {
      std::fill_n(theta + base + lag * stride, stride, 0.0);
      ForDiagonal(code, n, N, [&](std::int64_t at) { theta[base + lag * stride + at] = value; });
    }
  };
  block(a_base, a_code, a_stride, q, a);
  block(b_base, b_code, b_stride, p, b);
  if (asymmetric) block(d_base, d_code, d_stride, q, start_d);
  // Shift coefficients start at zero, which leaves the starting variances unaffected by the shift
  // variables.
  std::fill(theta + v_base, theta + extra_base, 0.0);
  double* x = theta + extra_base;
  switch (form) {
    case kMvEwma: x[0] = 0.1; break;
    case kMvDcc: if (extra_count > 0) { x[0] = 0.1; x[1] = 0.8; } break;
    case kMvAdcc: x[0] = 0.1; x[1] = 0.8; x[2] = 0; break;
    // Constant correlations start at those of the residuals, in the order (2,1), (3,1), (3,2) used
    // by Labels.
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
          x[at++] = d != 0 ? f[Z(PackedIndex(i, j))] / d : 0.0;
        }
      break;
    }
    default: break;
  }
  if (shape_estimated) theta[shape_base] = 5;
}

// Lists, for each element of H, the parameters that must sum to one. The first index in a group is
// the dependent one: the last ARCH lag, or the last GARCH lag if there are no ARCH terms.
std::vector<std::vector<std::int64_t>> MvGarchModel::IntegratedGroups() const {
  std::vector<std::vector<std::int64_t>> groups;
  if (!integrated || p + q == 0) return groups;
  const std::int64_t elements = a_code == kBlockDiagonal || b_code == kBlockDiagonal ? n : N;
  for (std::int64_t e = 0; e < elements; ++e) {
    std::vector<std::int64_t> g;
    g.push_back(q > 0 ? a_base + (q - 1) * a_stride + e : b_base + (p - 1) * b_stride + e);
    for (std::int64_t j = 0; j < q; ++j) g.push_back(a_base + j * a_stride + e);
    for (std::int64_t j = 0; j < p; ++j) g.push_back(b_base + j * b_stride + e);
    // The loops add the dependent index a second time, and this removes the repeat. With one lag
    // of each, a_base 5 and b_base 8, the first group goes from 5, 5, 8 to 5, 8.
    g.erase(std::find(g.begin() + 1, g.end(), g.front()));
    groups.push_back(g);
  }
  return groups;
}

// Adds the shortfall from one to the dependent parameter. Coefficients 0.1 and 0.8 leave 0.1, so
// the first becomes 0.2. Any value the caller had there is in effect overridden.
void MvGarchModel::ApplyIntegratedConstraint(double* theta) const {
  for (const auto& g : IntegratedGroups()) {
    double x = 1;
    for (std::int64_t i : g) x -= theta[i];
    theta[g.front()] += x;
  }
}

// Sets the presample rows of H and U to S, so the first entries start from the residual
// covariance. It runs at the start of each likelihood evaluation.
void MvGarchModel::PresampleFill() {
  for (std::int64_t j = 1; j <= hp; ++j) std::copy(S.begin(), S.end(), H(-j));
  for (std::int64_t j = 1; j <= uq; ++j) std::copy(S.begin(), S.end(), U(-j));
  if (form == kMvDcc || form == kMvAdcc) {
    // A qbar supplied by the caller is left alone. Otherwise it is S, or for the Cor and Cdc
    // variants S rescaled to correlations.
    if (!qbar_given) {
      qbar = S;
      if (dcc == kDccCor || dcc == kDccCdc)
        for (std::int64_t i = 0; i < n; ++i)
          for (std::int64_t k = 0; k <= i; ++k)
            qbar[Z(PackedIndex(i, k))] = S[Z(PackedIndex(i, k))] / std::sqrt(S[Z(PackedIndex(i, i))] * S[Z(PackedIndex(k, k))]);
    }
    // nbar is derived from qbar, so it must follow the choice above.
    if (form == kMvAdcc) ExpectedNegativeProducts(qbar.data(), n, sign, nbar.data());
  }
  if (asymmetric || form == kMvAdcc) {
    // The presample of V is the expected value of the signed products, the counterpart of S for U;
    // it is computed once and copied to the earlier lags.
    ExpectedNegativeProducts(S.data(), n, sign, V(-1));
    for (std::int64_t j = 2; j <= uq; ++j) std::copy(V(-1), V(-1) + N, V(-j));
  }
}

// Each shift variable has c_count coefficients. With diagonal set they go to the n diagonal
// positions of the packed matrix, otherwise element by element, so c_count must not exceed what hv
// holds.
void MvGarchModel::AddShifts(double* hv, const double* theta, std::int64_t t, bool diagonal) const {
  const std::int64_t m = Length();
  for (std::int64_t r = 0; r < shift_count; ++r) {
    const double x = shifts[Z(r * m + t)];
    const double* c = theta + v_base + r * c_count;
    if (diagonal)
      for (std::int64_t i = 0; i < n; ++i) hv[PackedIndex(i, i)] += c[i] * x;
    else
      for (std::int64_t j = 0; j < c_count; ++j) hv[j] += c[j] * x;
  }
}

// A missing or exploding first variance is rejected before any factoring. H is copied because the
// factorization below overwrites it, and the caller still needs it for later lags. Normal example:
// n = 1, H = 4, e = 2 gives log_det 1.386 and quad 1, hence -0.919 - 1.193 = -2.112.
double MvGarchModel::LogDensity(const double* hv, const double* e, double shape) {
  if (!runtime::IsValidValue(hv[0]) || hv[0] > 1e20) return runtime::MissingValue();
  std::copy(hv, hv + N, hwork.begin());
  switch (distribution) {
    case 2: return numerics::LogTDensity(hwork.data(), e, n, shape);
    case 3: return numerics::LogGEDDensity(hwork.data(), e, n, shape);
    default: break;
  }
  // Normal: log|H| and u'H^-1 u from the Cholesky factor, row by row, with forward
  // substitution; a pivot that is not positive makes H unusable.
  double* l = hwork.data();
  // The second n places of ework hold the solution here; MinusLogLikelihood uses the first n for
  // the orthogonalised residuals.
  double* z = ework.data() + n;
  double log_det = 0, quad = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    double* row = l + i * (i + 1) / 2;
    for (std::int64_t j = 0; j <= i; ++j) {
      const double* other = l + j * (j + 1) / 2;
      double x = row[j];
      for (std::int64_t k = 0; k < j; ++k) x -= row[k] * other[k];
      if (j < i) {
        row[j] = x / other[j];
      } else {
        // Written as a negated comparison so that a NaN pivot is rejected along with zero and
        // negative ones.
        if (!(x > 0)) return runtime::MissingValue();
        row[i] = std::sqrt(x);
      }
    }
    double r = e[i];
    for (std::int64_t k = 0; k < i; ++k) r -= row[k] * z[k];
    z[i] = r / row[i];
    quad += z[i] * z[i];
    log_det += 2 * std::log(row[i]);
  }
  return -static_cast<double>(n) * kHalfLog2Pi - 0.5 * (log_det + quad);
}

// Stores this entry's residual products for the variances of later entries. With no signs given, e
// = (-1, 2) yields U = 1, -2, 4 and V = 1, 0, 0 in packed order.
void MvGarchModel::UpdateProducts(std::int64_t t, const double* e) {
  double* U_t = U(t);
  double* V_t = V(t);
  const bool products = asymmetric || form == kMvAdcc;
  for (std::int64_t i = 0; i < n; ++i) {
    // The counted side is negative by default and for nonpositive signs. A positive sign selects
    // the other side, and zero then counts as inside.
    const bool si = sign.empty() ? e[i] < 0 : (sign[Z(i)] > 0 ? e[i] >= 0 : e[i] < 0);
    for (std::int64_t k = 0; k <= i; ++k) {
      U_t[PackedIndex(i, k)] = e[i] * e[k];
      if (!products) continue;
      const bool sk = sign.empty() ? e[k] < 0 : (sign[Z(k)] > 0 ? e[k] >= 0 : e[k] < 0);
      V_t[PackedIndex(i, k)] = si && sk ? e[i] * e[k] : 0.0;
    }
  }
}

// Returns minus the log likelihood, or the missing value if any entry is unusable. An optional out
// receives the per-entry log densities, with their sign unchanged. The members h, u, uu and vv are
// left at this theta, which AnalyticScores depends on.
double MvGarchModel::MinusLogLikelihood(const double* theta_in, double* out) {
  // The integrated constraint alters theta, so it is applied to a copy and the caller's parameters
  // stay as passed.
  work.assign(theta_in, theta_in + count);
  double* theta = work.data();
  if (hooks != nullptr) hooks->Startup();
  PresampleFill();
  const bool bekk_family = form == kMvBekk || form == kMvTbekk || form == kMvDbekk || form == kMvVech;
  if (!bekk_family) ApplyIntegratedConstraint(theta);
  const double shape = shape_estimated ? theta[shape_base] : fixed_shape;
  // DVE and EWMA give up at the first bad density; the other forms go on through the sample so
  // that out is filled further, and report the missing value at the end.
  const bool stops = form == kMvDve || form == kMvEwma;
  const std::int64_t m = Length();
  double sum = 0;
  bool usable = true;
  for (std::int64_t t = 0; t < m; ++t) {
    // The order within an entry matters: the variance comes first from lagged products, then the
    // residuals, whose columns may read H at this entry, then the density, and last the products
    // for later entries.
    double* ht = H(t);
    bool ok;
    switch (form) {
      case kMvDve: case kMvEwma: ok = FormDve(theta, t, ht); break;
      case kMvVech: ok = FormVech(theta, t, ht); break;
      case kMvBekk: case kMvTbekk: case kMvDbekk: ok = FormBekk(theta, t, ht); break;
      default: ok = FormCorrelation(theta, t, ht); break;
    }
    if (!ok) return runtime::MissingValue();
    // The Cholesky form's H store keeps the variances of the orthogonalised residuals;
    // the density and the outputs take L D L'.
    const double* hv = form == kMvCholesky ? qnext.data() : ht;
    std::copy(hv, hv + N, hout.begin() + t * N);
    if (hooks != nullptr) hooks->AfterVariance(t, hv[0]);
    double* et = u.data() + t * n;
    for (std::int64_t i = 0; i < n; ++i) et[i] = Residual(theta, i, t);
    if (hooks != nullptr) hooks->AfterResiduals(t, et, n);
    const double l = LogDensity(hv, et, shape);
    if (out != nullptr) out[t] = l;
    if (!runtime::IsValidValue(l) || !std::isfinite(l)) {
      if (stops) return runtime::MissingValue();
      // A bad density within the skipped entries also makes the result missing; skipping merely
      // keeps good values out of the sum.
      usable = false;
    } else if (t >= Skipped()) {
      sum += l;
    }
    if (form == kMvCholesky) {
      // e = L^-1 u by forward substitution, L unit lower triangular with F below the diagonal.
      double* o = ework.data();
      const double* f = theta + extra_base;
      for (std::int64_t i = 0; i < n; ++i) {
        double x = et[i];
        // F is stored by rows without its diagonal, so with zero-based i = 2, j = 1 the offset is
        // 2 * 1 / 2 + 1 = 2, the third value, labelled F(3,2).
        for (std::int64_t j = 0; j < i; ++j) x -= f[i * (i - 1) / 2 + j] * o[j];
        o[i] = x;
      }
      UpdateProducts(t, o);
    } else {
      UpdateProducts(t, et);
    }
  }
  return usable ? -sum : runtime::MissingValue();
}

}  // namespace quob::timeseries

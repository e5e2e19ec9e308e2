// The multivariate GARCH model: the mean model of the series (shared regressors, a MODEL's
// members, %MVGAVGE and %GARCHV terms) and the per-entry likelihood frame (presample,
// variance, residuals, density, residual products).
#include "instructions/timeseries/garch/mv_garch_model.h"

#include <algorithm>
#include <cmath>

#include "estimation/user_function_option.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "numerics/bivariate_normal.h"
#include "numerics/cholesky.h"
#include "numerics/multivariate_densities.h"
#include "numerics/packed_kernels.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

constexpr double kInverseTwoPi = 0.15915494309189535;
constexpr double kHalfLog2Pi = 0.9189385332046728;

using numerics::PackedIndex;

std::size_t Z(std::int64_t i) { return static_cast<std::size_t>(i); }

}  // namespace

// For a zero-mean normal pair with correlation rho, E[xy; x<0, y<0] is c * P(x<0, y<0) + sqrt(1 -
// rho^2) * e / (2 pi), where e is the product of the standard deviations; a variable with itself
// gives half its variance. Two independent unit variances give 1/(2 pi), about 0.159. The caller
// must keep s and out apart, because out's diagonal is written before the same row of s is read
// again.
void ExpectedNegativeProducts(const double* s, std::int64_t n, const std::vector<double>& sign, double* out) {
  for (std::int64_t i = 0; i < n; ++i) {
    out[PackedIndex(i, i)] = s[PackedIndex(i, i)] / 2;
    for (std::int64_t k = 0; k < i; ++k) {
      double c = s[PackedIndex(i, k)];
      const double e = std::sqrt(s[PackedIndex(i, i)] * s[PackedIndex(k, k)]);
      // Opposite signs mean one variable counts when positive. Mirroring it turns the case into
      // the both-negative one with covariance -c, and the result is negated on the way out: c = 0
      // and e = 1 give -0.159.
      const bool flip = !sign.empty() && sign[Z(i)] * sign[Z(k)] < 0;
      if (flip) c = -c;
      // A zero variance leaves rho at 0 instead of dividing by zero; the clamp in the next line
      // absorbs a rho that rounding pushed past 1.
      const double rho = e > 0 ? c / e : 0.0;
      double value = c * numerics::BivariateNormalCDF(0, 0, rho) + std::sqrt(std::max(0.0, 1 - rho * rho)) * e * kInverseTwoPi;
      out[PackedIndex(i, k)] = flip ? -value : value;
    }
  }
}

// Column values that depend on the recursion are read from u and h, so entries must be visited in
// time order for the lagged values to belong to the current parameters.
double MvGarchModel::ColumnValue(std::int64_t column, std::int64_t t) const {
  const int kind = column_kind.empty() ? 0 : column_kind[Z(column)];
  if (kind == 0) {
    if (!live.empty()) return estimation::PairValue(live[Z(column)], start + t);
    return columns[Z(column * Length() + t)];
  }
  // Before the sample, residuals count as 0, while variances exist back to entry -hp and are 0
  // beyond that. With lag 3 and hp = 1, t = 2 reads the presample variance and t = 1 gives 0.
  const std::int64_t back = t - column_lag[Z(column)];
  if (kind == 1) return back >= 0 ? u[Z(back * n)] : 0.0;
  return back >= -hp ? h[Z((back + hp) * N)] : 0.0;
}

// Subtracts the fitted mean of variable i from its row of y; a variable without coefficients keeps
// its raw value.
double MvGarchModel::Residual(const double* theta, std::int64_t i, std::int64_t t) const {
  const std::int64_t m = Length();
  double e = y[Z(i * m + t)];
  const std::int64_t k = CountOf(i), first = ColumnOf(i);
  if (k == 0) return e;
  const double* b = theta + BaseOf(i);
  if (constants_only) return e - b[0];
  // Formula regressors and lagged model terms can change while the likelihood runs, so they are
  // evaluated on each call rather than taken from the columns array.
  if (!live.empty() || !column_kind.empty()) {
    for (std::int64_t j = 0; j < k; ++j) e -= b[j] * ColumnValue(first + j, t);
    return e;
  }
  for (std::int64_t j = 0; j < k; ++j) e -= b[j] * columns[Z((first + j) * m + t)];
  return e;
}

// Fits the mean before any variance model exists. Columns built from the model's own residuals
// need those residuals first, hence the repeated passes; plain regressors need just one. The
// closing step turns the last residuals into S, which later fills the presample.
void MvGarchModel::FitMean(double* theta) {
  const std::int64_t m = Length();
  // %MVGAVGE and %GARCHV columns: variances 0, residuals 0 at first, three passes each
  // with the previous pass's residuals.
  const int passes = column_kind.empty() ? 1 : 3;
  // The targets hold each pass's residuals and UADJUST runs on them (zero at first).
  auto store = [&] {
    if (hooks == nullptr || passes == 1) return;
    for (std::int64_t t = 0; t < m; ++t) hooks->AfterResiduals(t, u.data() + t * n, n);
  };
  if (passes > 1) {
    std::fill(h.begin(), h.end(), 0.0);
    std::fill(u.begin(), u.end(), 0.0);
  }
  store();
  for (int pass = 0; pass < passes; ++pass) {
    if (passes > 1) {
      const std::int64_t count_columns = static_cast<std::int64_t>(column_kind.size());
      // The least-squares pass reads the columns array directly, so the lagged terms have to be
      // written there before each pass.
      for (std::int64_t c = 0; c < count_columns; ++c)
        for (std::int64_t t = 0; t < m; ++t) columns[Z(c * m + t)] = ColumnValue(c, t);
    }
    FitMeanPass(theta);
    if (passes > 1) {
      // Residual can read lagged entries of u, so the new values go to a separate vector; writing
      // in place would mix this pass's residuals with the previous ones.
      std::vector<double> fresh(u.size());
      for (std::int64_t t = 0; t < m; ++t)
        for (std::int64_t i = 0; i < n; ++i) fresh[Z(t * n + i)] = Residual(theta, i, t);
      u = fresh;
      store();
    }
  }
  S.assign(Z(n * (n + 1) / 2), 0.0);
  std::vector<double> e(Z(n));
  for (std::int64_t t = 0; t < m; ++t) {
    for (std::int64_t i = 0; i < n; ++i) e[Z(i)] = passes > 1 ? u[Z(t * n + i)] : Residual(theta, i, t);
    numerics::AddScaledOuterProduct(S.data(), e.data(), n, 1.0);
  }
  // The divisor is the number of entries, with no correction for the estimated coefficients.
  for (double& s : S) s /= static_cast<double>(m);
}

// Each variable is regressed separately. Its columns start at ColumnOf(i) * m, so with 100 entries
// and first column 3 the block begins at offset 300.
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

// Gives the recursions their values before entry 0, with S standing in for both lagged variances
// and lagged products. It has to precede the first variance, and it also replaces the zeros
// FitMean may have left in h.
void MvGarchModel::PresampleFill() {
  for (std::int64_t j = 1; j <= hp; ++j) std::copy(S.begin(), S.end(), H(-j));
  for (std::int64_t j = 1; j <= uq; ++j) std::copy(S.begin(), S.end(), U(-j));
  if (form == kMvDcc || form == kMvAdcc) {
    if (!qbar_given) {
      // The correlation choices rescale S to a unit diagonal: variances 4 and 9 with covariance 2
      // give 2 / 6 = 0.333. A qbar that was given is kept. nbar is derived from qbar, so it comes
      // afterwards.
      qbar = S;
      if (dcc == kDccCor || dcc == kDccCdc)
        for (std::int64_t i = 0; i < n; ++i)
          for (std::int64_t k = 0; k <= i; ++k)
            qbar[Z(PackedIndex(i, k))] = S[Z(PackedIndex(i, k))] / std::sqrt(S[Z(PackedIndex(i, i))] * S[Z(PackedIndex(k, k))]);
    }
    if (form == kMvAdcc) ExpectedNegativeProducts(qbar.data(), n, sign, nbar.data());
  }
  if (asymmetric || form == kMvAdcc) {
    ExpectedNegativeProducts(S.data(), n, sign, V(-1));
    for (std::int64_t j = 2; j <= uq; ++j) std::copy(V(-1), V(-1) + N, V(-j));
  }
}

// Regressor r owns c_count coefficients starting at v_base + r * c_count. They go either to the n
// variances alone or to the packed elements in order.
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

// Returns the log density of one entry, or the missing value when H(t) cannot be used. The work is
// done on copies in hwork because factoring overwrites its input and hv may be the stored H(t)
// that later entries read.
double MvGarchModel::LogDensity(const double* hv, const double* e, double shape) {
  if (!runtime::IsValidValue(hv[0]) || hv[0] > 1e20) return runtime::MissingValue();
  std::copy(hv, hv + N, hwork.begin());
  if (density != nullptr) {
    // An H(t) that is not positive definite is a rejected point, as for the normal density.
    density_work.resize(static_cast<std::size_t>(N));  // sized once
    // The test factors its own copy, so hwork still holds H(t) itself when the user function
    // receives it.
    std::copy(hv, hv + N, density_work.begin());
    if (numerics::CholeskyFactor(density_work.data(), n, numerics::kCholeskyFactorOnly) < n) return runtime::MissingValue();
    // The function sees H(t) and u(t) of the entry through arrays laid over the work copies.
    std::copy(e, e + n, ework.begin());
    language::MATRIX::Attach(density_h, n, n, hwork.data());
    language::MATRIX::Attach(density_u, n, 1, ework.data());
    interp::EvalSlot args[2]{};
    args[0].type = language::kTypeSymReal;
    args[0].address = density_h;
    args[1].type = language::kTypeVectorReal;
    args[1].address = density_u;
    return estimation::CallRealFunction(density, 2, args);
  }
  switch (distribution) {
    case 2: return numerics::LogTDensity(hwork.data(), e, n, shape);
    case 3: return numerics::LogGEDDensity(hwork.data(), e, n, shape);
    default: break;
  }
  // Normal: log|H| and u'H^-1 u from the Cholesky factor, row by row, with forward
  // substitution; a pivot that is not positive makes H unusable.
  double* l = hwork.data();
  // z takes the second half of ework, which therefore needs at least 2n places; the first n serve
  // the residual copies.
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
        // Written as a negated test so that a NaN pivot is refused too. Unit variances with
        // covariance 2 leave a second pivot of 1 - 4 = -3 and are rejected.
        if (!(x > 0)) return runtime::MissingValue();
        row[i] = std::sqrt(x);
      }
    }
    double r = e[i];
    for (std::int64_t k = 0; k < i; ++k) r -= row[k] * z[k];
    z[i] = r / row[i];
    quad += z[i] * z[i];
    // The determinant is the squared product of the factor's diagonal. For n = 1, H = 4 and u = 2,
    // the root is 2, log_det 1.386 and quad 1, so the result is about -2.112.
    log_det += 2 * std::log(row[i]);
  }
  return -static_cast<double>(n) * kHalfLog2Pi - 0.5 * (log_det + quad);
}

// Stores the products that later entries read as lags. An element of V is kept only when both
// residuals lie on their counted side. Without signs, e = (-1, 2) gives packed U = (1, -2, 4) and
// V = (1, 0, 0).
void MvGarchModel::UpdateProducts(std::int64_t t, const double* e) {
  double* U_t = U(t);
  double* V_t = V(t);
  const bool products = asymmetric || form == kMvAdcc;
  for (std::int64_t i = 0; i < n; ++i) {
    const bool si = sign.empty() ? e[i] < 0 : (sign[Z(i)] > 0 ? e[i] >= 0 : e[i] < 0);
    for (std::int64_t k = 0; k <= i; ++k) {
      U_t[PackedIndex(i, k)] = e[i] * e[k];
      if (!products) continue;
      const bool sk = sign.empty() ? e[k] < 0 : (sign[Z(k)] > 0 ? e[k] >= 0 : e[k] < 0);
      V_t[PackedIndex(i, k)] = si && sk ? e[i] * e[k] : 0.0;
    }
  }
}

// Each entry runs in a fixed order: variance from the lags, hook, residuals, hook, density, then
// the products for later entries. Parameters are copied first because the integrated constraint
// writes into them.
double MvGarchModel::MinusLogLikelihood(const double* theta_in, double* out) {
  work.assign(theta_in, theta_in + count);
  double* theta = work.data();
  if (hooks != nullptr) hooks->Startup();
  PresampleFill();
  const bool bekk_family = form == kMvBekk || form == kMvTbekk || form == kMvDbekk || form == kMvVech;
  if (!bekk_family) ApplyIntegratedConstraint(theta);
  const double shape = shape_estimated ? theta[shape_base] : fixed_shape;
  const bool stops = form == kMvDve || form == kMvEwma;
  const std::int64_t m = Length();
  double sum = 0;
  bool usable = true;
  for (std::int64_t t = 0; t < m; ++t) {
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
    // Residuals are stored in u, not in a local, because lagged mean terms of later entries read
    // them back.
    double* et = u.data() + t * n;
    for (std::int64_t i = 0; i < n; ++i) et[i] = Residual(theta, i, t);
    if (hooks != nullptr) hooks->AfterResiduals(t, et, n);
    const double l = LogDensity(hv, et, shape);
    if (out != nullptr) out[t] = l;
    // DVE and EWMA give up at the first bad density. The other forms go on, so out still receives
    // the later entries, but the total is missing.
    if (!runtime::IsValidValue(l) || !std::isfinite(l)) {
      if (stops) return runtime::MissingValue();
      usable = false;
    } else if (t >= Skipped()) {
      // With conditional DVE or EWMA the first q entries stay out of the sum, although out holds
      // their densities.
      sum += l;
    }
    if (form == kMvCholesky) {
      // e = L^-1 u by forward substitution, L unit lower triangular with F below the diagonal.
      double* o = ework.data();
      // Row i of F starts at i(i-1)/2. With F = 0.5 and u = (2, 3), the orthogonalised residuals
      // are 2 and 3 - 0.5 * 2 = 2.
      const double* f = theta + extra_base;
      for (std::int64_t i = 0; i < n; ++i) {
        double x = et[i];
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

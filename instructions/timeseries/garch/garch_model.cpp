// The univariate GARCH likelihood: presample fill, variance recursion, density and the
// residual products that feed the next entry.
#include "instructions/timeseries/garch/garch_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "estimation/user_function_option.h"
#include "language/predefined_types.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "numerics/special_functions.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

// Fits and evaluates one series' conditional variance model over stores that the steps share.
// Layout sets the block bases and sizes the stores, so it runs first; FitMean then gives the mean
// coefficients, the residuals and S, from which StartValues derives the variance coefficients.
// MinusLogLikelihood walks the entries in time order, each variance built from earlier variances
// and residual products, and leaves h, u and u2 filled. AnalyticScores calls it and differentiates
// that same recursion from those stores.
constexpr std::size_t kLabel = 33;
constexpr double kHalfLog2Pi = 0.9189385332046728;
constexpr double kLogPi = 1.1447298858494002;
constexpr double kMeanAbsNormal = 0.7978845608028654;  // sqrt(2/pi)
constexpr double kStartA = 0.05, kStartB = 0.45, kStartD = 0.02;

// One block's labels: the bare letter for one lag, "X{j}" for several.
void BlockLabels(char* labels, std::int64_t lags, const char* letter) {
  for (std::int64_t j = 1; j <= lags; ++j) {
    // Slots are a fixed 33 bytes apart, so with two lags "A{1}" starts at byte 0 and "A{2}" at
    // byte 33; zero lags write nothing.
    char* at = labels + (j - 1) * static_cast<std::int64_t>(kLabel);
    if (lags == 1) std::snprintf(at, kLabel, "%s", letter);
    else std::snprintf(at, kLabel, "%s{%d}", letter, static_cast<int>(j));
  }
}

}  // namespace

// The blocks follow one another as mean, C, A, B, D, variance regressors, shape. With one mean
// coefficient, p = q = 1, asymmetry, no variance regressors and an estimated shape, the bases are
// C 1, A 2, B 3, D 4, shape 5, and count is 6. A change of lags, options or sample range needs a
// new call, since bases and store sizes both depend on them.
void GarchModel::Layout() {
  c_base = mean_count;
  a_base = c_base + 1;
  b_base = a_base + q;
  d_base = b_base + p;
  v_base = d_base + (asymmetric ? q : 0);
  shape_base = v_base + shift_count;
  count = shape_base + (shape_estimated ? 1 : 0);
  // Reset after count has used it, so that -1 marks a shape that has no place in the parameter
  // vector.
  if (!shape_estimated) shape_base = -1;
  const auto m = static_cast<std::size_t>(Length());
  // The lag stores carry their presample cells in front: entry t of h is at p + t, entry t of u2
  // and v at q + t. The residuals u have no presample and entry t is at t.
  h.assign(static_cast<std::size_t>(p) + m, 0.0);
  u2.assign(static_cast<std::size_t>(q) + m, 0.0);
  v.assign(static_cast<std::size_t>(q) + m, 0.0);
  u.assign(m, 0.0);
}

// The exponential form is tested first, so it gives the title even when an integrated option is
// also set.
const char* GarchModel::Title() const {
  if (exponential) return "EGARCH Model";
  if (integrated != kGarchNotIntegrated) return "IGARCH Model";
  return "GARCH Model";
}

void GarchModel::Labels(char* labels, const char* series_name) const {
  if (mean_count > 0 && constants_only) std::snprintf(labels, kLabel, "Mean(%s)", series_name);
  std::snprintf(labels + c_base * static_cast<std::int64_t>(kLabel), kLabel, "C");
  BlockLabels(labels + a_base * static_cast<std::int64_t>(kLabel), q, "A");
  BlockLabels(labels + b_base * static_cast<std::int64_t>(kLabel), p, "B");
  if (asymmetric) BlockLabels(labels + d_base * static_cast<std::int64_t>(kLabel), q, "D");
  // A fixed shape is labelled too, in the slot just past the estimated parameters, so the buffer
  // then needs count + 1 slots.
  const std::int64_t shape_at = shape_estimated ? shape_base : count;
  if (shape_estimated || fixed_shape != 0)
    std::snprintf(labels + shape_at * static_cast<std::int64_t>(kLabel), kLabel, "%s",
                  distribution == kGarchGed ? "Shape(GED)" : "Shape(t degrees)");
}

// Needs S from FitMean. In the plain form the constant is chosen so that c / (1 - A - B) gives
// back S: with S = 2 it is 0.5 * 2 = 1. Each block's total is split evenly over its lags, so two
// ARCH lags start at 0.025 each. Mean and variance-regressor coefficients are not written here.
void GarchModel::StartValues(double* theta) const {
  if (integrated == kGarchNoDrift) theta[c_base] = 0;
  else if (exponential) theta[c_base] = std::log((1 - kStartB) * presample);
  else theta[c_base] = (1 - kStartA - kStartB) * presample;
  for (std::int64_t j = 0; j < q; ++j) theta[a_base + j] = kStartA / static_cast<double>(q);
  for (std::int64_t j = 0; j < p; ++j) theta[b_base + j] = kStartB / static_cast<double>(p);
  if (asymmetric)
    for (std::int64_t j = 0; j < q; ++j) theta[d_base + j] = kStartD / static_cast<double>(q);
  if (shape_estimated) theta[shape_base] = 5;
}

// Kinds 1 and 2 read the stores of the running pass, so the result depends on how far the
// recursion has come.
double GarchModel::ColumnValue(std::int64_t i, std::int64_t t) const {
  const int kind = column_kind.empty() ? 0 : column_kind[static_cast<std::size_t>(i)];
  if (kind == 0) return columns[static_cast<std::size_t>(i * Length() + t)];
  if (kind == 3) return estimation::PairValue(live[static_cast<std::size_t>(i)], start + t);
  const std::int64_t back = t - column_lag[static_cast<std::size_t>(i)];
  // A residual from before the sample counts as 0.
  if (kind == 1) return back >= 0 ? u[static_cast<std::size_t>(back)] : 0.0;
  // The variance store holds P presample values (log variances under E-GARCH).
  const std::int64_t at = std::max<std::int64_t>(back + p, 0);
  // Positions before the store were clamped to its first cell above; a negative lag can point past
  // the last entry, and that reads as 0.
  if (at >= static_cast<std::int64_t>(h.size())) return 0.0;
  const double x = h[static_cast<std::size_t>(at)];
  return exponential ? std::exp(x) : x;
}

void GarchModel::FitMean(double* theta) {
  const std::int64_t m = Length(), k = mean_count;
  if (k > 0 && !column_kind.empty()) {
    // %MVGAVGE and %GARCHV terms: the variances are 0 and the residuals start at 0; three
    // least-squares passes, each with the moving-average columns of the previous one.
    std::fill(h.begin(), h.end(), 0.0);
    // In the first pass the moving-average columns are therefore all zero, and the fit rests on
    // the other regressors.
    std::fill(u.begin(), u.end(), 0.0);
    // The targets hold each pass's residuals and UADJUST runs on them (zero at first).
    auto store = [&] {
      if (hooks == nullptr) return;
      for (std::int64_t t = 0; t < m; ++t) hooks->AfterResiduals(t, &u[static_cast<std::size_t>(t)], 1);
    };
    store();
    std::vector<double> fresh(static_cast<std::size_t>(m));
    for (int pass = 0; pass < 3; ++pass) {
      // Freezes every regressor into its data column, so the fit and the residuals below use the
      // same values even for terms that depend on u or on the hooks.
      for (std::int64_t i = 0; i < k; ++i)
        for (std::int64_t t = 0; t < m; ++t) columns[static_cast<std::size_t>(i * m + t)] = ColumnValue(i, t);
      // With the kinds out of the way, Residual reads the frozen columns instead of recomputing
      // terms from u. They are put back before the hooks run and before the next pass needs them.
      const std::vector<int> kinds = std::move(column_kind);
      column_kind.clear();
      LeastSquaresFit(columns.data(), k, m, y.data(), theta);
      for (std::int64_t t = 0; t < m; ++t) fresh[static_cast<std::size_t>(t)] = Residual(theta, t);
      column_kind = kinds;
      u = fresh;
      store();
    }
    double ss = 0;
    for (double e : u) ss += e * e;
    presample = ss / static_cast<double>(m);
    return;
  }
  if (k > 0 && constants_only) {
    // Least squares on the constant alone: the mean, summed in entry order.
    double sum = 0;
    for (std::int64_t t = 0; t < m; ++t) sum += y[static_cast<std::size_t>(t)];
    theta[0] = sum / static_cast<double>(m);
  } else if (k > 0) {
    // Least squares on the regressors: (X'X)^-1 X'y, a singular column left at 0.
    std::vector<double> xx(static_cast<std::size_t>(k * (k + 1) / 2), 0.0), xy(static_cast<std::size_t>(k), 0.0);
    for (std::int64_t t = 0; t < m; ++t)
      for (std::int64_t i = 0; i < k; ++i) {
        const double xi = columns[static_cast<std::size_t>(i * m + t)];
        xy[static_cast<std::size_t>(i)] += xi * y[static_cast<std::size_t>(t)];
        // Just the lower triangle is accumulated, k(k+1)/2 cells (6 for three regressors); the
        // product below reaches the other half by ordering the index pair.
        for (std::int64_t j = 0; j <= i; ++j) xx[numerics::PackedIndex(i, j)] += xi * columns[static_cast<std::size_t>(j * m + t)];
      }
    numerics::CholeskyFactor(xx.data(), k, numerics::kCholeskyInverse);
    for (std::int64_t i = 0; i < k; ++i) {
      double b = 0;
      for (std::int64_t j = 0; j < k; ++j) b += xx[numerics::PackedIndex(std::max(i, j), std::min(i, j))] * xy[static_cast<std::size_t>(j)];
      theta[i] = b;
    }
  }
  // Also reached without mean coefficients: the residuals are then y itself and S is the mean
  // square of y.
  double ss = 0;
  for (std::int64_t t = 0; t < m; ++t) {
    const double e = Residual(theta, t);
    u[static_cast<std::size_t>(t)] = e;
    ss += e * e;
  }
  presample = ss / static_cast<double>(m);
}

// With B = 0.45 and A = 0.05 the remainder is 0.5 and A becomes 0.55. The incoming value of the
// adjusted coefficient cancels out, so the likelihood does not respond to it. Without any A or B
// there is nothing to take the remainder, hence the early return.
void GarchModel::ApplyIntegratedConstraint(double* theta) const {
  if (integrated == kGarchNotIntegrated || exponential || p + q == 0) return;
  double x = 1;
  for (std::int64_t j = 0; j < p; ++j) x -= theta[b_base + j];
  for (std::int64_t j = 0; j < q; ++j) x -= theta[a_base + j];
  theta[q > 0 ? a_base + q - 1 : b_base + p - 1] += x;
}

double GarchModel::LogDensity(double variance, double e, double shape) const {
  // Checked ahead of every density, the user's included, so none of them is evaluated at a
  // variance that is missing, not positive or above 1e20.
  if (!runtime::IsValidValue(variance) || variance > 1e20 || variance <= 0) return runtime::MissingValue();
  if (density != nullptr) {
    interp::EvalSlot args[2]{};
    args[0].type = args[1].type = language::kTypeReal;
    args[0].real = variance;
    args[1].real = e;
    return estimation::CallRealFunction(density, 2, args);
  }
  switch (distribution) {
    case kGarchGed: {
      const double nu = shape;
      // The shape is twice the reciprocal of the exponent: at nu = 1 the exponent is 2, lambda is
      // 1 and the result equals the normal density; at nu = 2 the tails are double exponential.
      // Lambda rescales so that the variance argument is the actual variance of e.
      const double lambda =
          std::exp(0.5 * (numerics::LogGamma(nu / 2) - numerics::LogGamma(1.5 * nu) - nu * std::log(2.0)));
      const double s = lambda * std::sqrt(variance);
      return -0.5 * std::pow(std::fabs(e / s), 2 / nu) - std::log(s) - numerics::LogGamma(nu / 2 + 1) -
             (nu / 2 + 1) * std::log(2.0);
    }
    case kGarchStudent: {
      // Scaled so that the variance argument is the variance of e, which requires nu above 2; at
      // or below 2 the logarithms are not finite and MinusLogLikelihood returns the missing value.
      // For nu = 5 and qf = 3 the last logarithm is of 5 + 3 * 5 / 3 = 10.
      const double nu = shape, qf = e * e / variance;
      return numerics::LogGamma((1 + nu) / 2) - numerics::LogGamma(nu / 2) + nu / 2 * std::log(nu) - 0.5 * kLogPi -
             0.5 * std::log(variance) - 0.5 * std::log((nu - 2) / nu) - (1 + nu) / 2 * std::log(nu + qf * nu / (nu - 2));
    }
    default: return -kHalfLog2Pi - 0.5 * (std::log(variance) + e * e / variance);
  }
}

double GarchModel::MinusLogLikelihood(const double* theta_in, double* out) {
  // The constraint is applied to this copy, so the caller's vector stays as it was.
  work.assign(theta_in, theta_in + count);
  double* theta = work.data();
  if (hooks != nullptr) hooks->Startup();
  if (!exponential) ApplyIntegratedConstraint(theta);
  const double shape = shape_estimated ? theta[shape_base] : fixed_shape;
  const auto P = static_cast<std::size_t>(p), Q = static_cast<std::size_t>(q);
  // Presample: S for the variances and squares, S/2 (the expected negative square) for the
  // asymmetry terms; E-GARCH keeps log S, E|z| and z = 0.
  for (std::size_t j = 0; j < P; ++j) h[j] = exponential ? std::log(presample) : presample;
  for (std::size_t j = 0; j < Q; ++j) {
    u2[j] = exponential ? kMeanAbsNormal : presample;
    v[j] = exponential ? 0.0 : presample / 2;
  }
  const double c = integrated == kGarchNoDrift && !exponential ? 0.0 : theta[c_base];
  const std::int64_t m = Length();
  double sum = 0;
  for (std::int64_t k = 0; k < m; ++k) {
    const std::size_t hk = static_cast<std::size_t>(k) + P, qk = static_cast<std::size_t>(k) + Q;
    double x = c;
    // Lag j of entry k sits at hk - j; for k = 0 and one lag that is cell 0, the presample value.
    for (std::size_t j = 1; j <= P; ++j) x += theta[b_base + static_cast<std::int64_t>(j) - 1] * h[hk - j];
    for (std::size_t j = 1; j <= Q; ++j) {
      x += theta[a_base + static_cast<std::int64_t>(j) - 1] * u2[qk - j];
      if (asymmetric) x += theta[d_base + static_cast<std::int64_t>(j) - 1] * v[qk - j];
    }
    for (std::int64_t r = 0; r < shift_count; ++r) x += theta[v_base + r] * shifts[static_cast<std::size_t>(r * m + k)];
    double variance = x;
    if (exponential) {
      // Written as a negated comparison so that a NaN is rejected as well as a log variance too
      // large in size to exponentiate usefully.
      if (!(std::fabs(x) < 100)) return runtime::MissingValue();
      variance = std::exp(x);
    }
    // Stored before the hooks and Residual run, because a variance term in the mean may read this
    // very entry. Under E-GARCH the stored value is the log.
    h[hk] = x;
    if (hooks != nullptr) hooks->AfterVariance(k, variance);
    const double e = Residual(theta, k);
    u[static_cast<std::size_t>(k)] = e;
    if (hooks != nullptr) hooks->AfterResiduals(k, &e, 1);
    const double l = LogDensity(variance, e, shape);
    // Written before the check, so a failing entry still leaves its value in out; later cells are
    // not touched.
    if (out != nullptr) out[k] = l;
    if (!std::isfinite(l) || !runtime::IsValidValue(l)) return runtime::MissingValue();
    // Conditional estimation leaves the first q entries out of the sum, yet they are still
    // computed because later variances need them. With q = 2 the sum starts at k = 2.
    if (!conditional || k >= q) sum += l;
    if (exponential) {
      const double z = e / std::sqrt(variance);
      u2[qk] = std::fabs(z);
      v[qk] = z;
    } else {
      u2[qk] = e * e;
      // With sign 0 or negative, e = -0.5 contributes 0.25 to the asymmetry term and e = 0.5
      // contributes 0; a positive sign reverses this, and a zero residual then counts as selected.
      const bool selected = sign == 0 ? e < 0 : (sign > 0 ? e >= 0 : e < 0);
      v[qk] = selected ? e * e : 0.0;
    }
  }
  return -sum;
}

// The order of the tests decides which option is named when several conflict.
const char* GarchModel::AnalyticConflict() const {
  if (!constants_only) return "REGRESSORS";
  if (shift_count > 0) return "XREGRESSORS";
  if (distribution != kGarchNormal) return "DIST";
  if (density != nullptr) return "DEN";
  if (asymmetric) return "ASYMMETRIC";
  if (exponential) return "EXP";
  if (integrated != kGarchNotIntegrated) return "I";
  return nullptr;
}

// Each parameter's recursion for dh/dtheta runs over all the entries in turn (its own chain:
// the values and the order of every sum are those of entry by entry).
bool GarchModel::AnalyticScores(const double* theta, double* scores, double* out) {
  // This pass fills h, u and u2 for everything below; on failure the scores are left unwritten.
  if (!runtime::IsValidValue(MinusLogLikelihood(theta, out))) return false;
  const std::int64_t m = Length(), hp = p + m, uq = q + m;
  // The presample cells stay 0 because S is held constant with respect to the parameters.
  dh.assign(static_cast<std::size_t>(count * hp), 0.0);
  du2.assign(static_cast<std::size_t>(uq), 0.0);
  score_factors.resize(static_cast<std::size_t>(2 * m));
  double* half = score_factors.data();   // 0.5 (e^2 / h - 1), the factor of x / h
  double* mean_score = half + m;         // e / h, the score of a mean parameter besides
  for (std::int64_t k = 0; k < m; ++k) {
    const double variance = h[static_cast<std::size_t>(k + p)], e = u[static_cast<std::size_t>(k)];
    // From l = -0.5 (log h + e^2 / h), dl/dh is 0.5 (e^2 / h - 1) / h. With e = 2 and h = 2 the
    // factor is 0.5 and the mean score is 1.
    half[k] = 0.5 * (e * e / variance - 1);
    mean_score[k] = e / variance;
    // d(u^2)/dmu of this entry, for the later entries' recursion.
    du2[static_cast<std::size_t>(k + q)] = mean_count > 0 ? -2 * e : 0.0;
  }
  for (std::int64_t i = 0; i < count; ++i) {
    double* d = dh.data() + i * hp;
    double* score = scores + i * m;
    // The term of the parameter itself at entry k: source[k], or the constant without one.
    const double* source = nullptr;
    double constant = 0.0;
    if (i == c_base) constant = 1.0;
    else if (i >= a_base && i < a_base + q) source = u2.data() + q - (i - a_base + 1);
    else if (i >= b_base && i < b_base + p) source = h.data() + p - (i - b_base + 1);
    const bool in_mean = i < mean_count;
    for (std::int64_t k = 0; k < m; ++k) {
      double x = source != nullptr ? source[k] : constant;
      // Uses the derivatives of earlier entries, so k must run upward.
      for (std::int64_t j = 1; j <= p; ++j) x += theta[b_base + j - 1] * d[k + p - j];
      if (in_mean)
        for (std::int64_t j = 1; j <= q; ++j) x += theta[a_base + j - 1] * du2[static_cast<std::size_t>(k + q - j)];
      d[k + p] = x;
      double value = half[k] * x / h[static_cast<std::size_t>(k + p)];
      // A mean parameter moves the residual directly as well as the variance, so both parts of the
      // chain rule are added.
      if (in_mean) value += mean_score[k];
      score[k] = value;
    }
  }
  return true;
}

// Columns lie one after another, m values each. The cross products are packed as a lower triangle,
// inverted in place and multiplied by X'y; beta is overwritten.
void LeastSquaresFit(const double* columns, std::int64_t k, std::int64_t m, const double* y, double* beta) {
  std::vector<double> xx(static_cast<std::size_t>(k * (k + 1) / 2), 0.0), xy(static_cast<std::size_t>(k), 0.0);
  for (std::int64_t t = 0; t < m; ++t)
    for (std::int64_t i = 0; i < k; ++i) {
      const double xi = columns[i * m + t];
      xy[static_cast<std::size_t>(i)] += xi * y[t];
      for (std::int64_t j = 0; j <= i; ++j) xx[static_cast<std::size_t>(numerics::PackedIndex(i, j))] += xi * columns[j * m + t];
    }
  numerics::CholeskyFactor(xx.data(), k, numerics::kCholeskyInverse);
  for (std::int64_t i = 0; i < k; ++i) {
    double b = 0;
    for (std::int64_t j = 0; j < k; ++j) b += numerics::SymmetricAt(xx.data(), i, j) * xy[static_cast<std::size_t>(j)];
    beta[i] = b;
  }
}

}  // namespace quob::timeseries

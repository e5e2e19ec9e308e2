// Noncentral chi-square (Poisson mixture) and noncentral t (twin series) distributions.
#include "numerics/noncentral_distributions.h"

#include <algorithm>
#include <cmath>

#include "numerics/distribution_constants.h"
#include "numerics/find_root.h"
#include "numerics/normal_distribution.h"
#include "numerics/special_functions.h"
#include "runtime/missing_value.h"

namespace quob::numerics {
namespace {

using runtime::IsValidValue;
using runtime::MissingValue;

constexpr int kMixtureSteps = 500;
constexpr int kTwinSeriesTerms = 101;
// The Poisson weights e^{−δ²/2}(δ²/2)^n/n! of the twin series: 101 terms hold them for δ up to
// about 10; a larger δ sums until the weights beyond their mean are negligible, and beyond this
// δ²/2 the first weight underflows, so that no term of the series can be formed.
constexpr double kLargestHalfLambda = 700;

int TwinSeriesTerms(double delta) {
  const double half = delta * delta / 2;
  return std::max(kTwinSeriesTerms, static_cast<int>(half + 15 * std::sqrt(half) + 30));
}
// Beyond this many degrees of freedom the noncentral t is N(δ, 1) to within 1e-10.
constexpr double kNormalLimitDegrees = 1e10;
constexpr double kLnSqrtHalfPi = 0.22579135264473;  // ln √(π/2)

// Twice the central chi-square density (h) and the distribution function (P) at x, with
// the degrees of freedom raised in steps of 2. Below an exponent of −50, h moves by logarithms.
struct CentralTerms {
  double h, p, m;
  bool use_log;
  void Raise(double x, double by) {
    if (use_log) {
      m += std::log(x / by);
      h = std::exp(m);
    } else {
      h *= x / by;
    }
    p -= h;
  }
};

CentralTerms CentralStart(double x, std::int64_t df) {
  CentralTerms c{};
  double tail = 0;
  if (df % 2 != 0) {
    c.m = -0.5 * std::log(x) - x / 2 - kLnSqrtHalfPi;
    NormalCDF(std::sqrt(x), &tail);
    c.p = 1 - 2 * tail;
  } else {
    c.m = -x / 2;
  }
  c.h = std::exp(c.m);
  if (df % 2 == 0) c.p = 1 - c.h;
  c.use_log = c.m < -50;
  for (std::int64_t i = df % 2 != 0 ? 1 : 2; i < df - 1; i += 2) c.Raise(x, static_cast<double>(i));
  return c;
}

// Above this noncentrality the mixture is summed outwards from the mode of its Poisson weights:
// from the first weight e^{−λ/2} it would need more than the 500 steps, and that weight underflows.
constexpr double kModeStartNoncentrality = 200;
// Beyond this the weights' logarithms cancel to nothing: no method here reaches the answer.
constexpr double kLargestNoncentrality = 1e10;

// The Poisson mixture from its mode j0 = floor(λ/2): weight p_j and central terms P_j =
// P(χ²(df + 2j) ≤ x), h_j = twice the density of χ²(df + 2j) at x, kept as logarithms,
// moved up by P_{j+1} = P_j − h_{j+1}, h_{j+1} = h_j·x/(df + 2j) and down by the inverse steps.
double MixtureFromMode(double x, std::int64_t df, double lambda, double* density) {
  const double half = lambda / 2, order0 = static_cast<double>(df);
  const double j0 = std::max(std::floor(half), df == 0 ? 1.0 : 0.0);
  const double k0 = order0 + 2 * j0;  // degrees of freedom at the mode, at least 2
  const double log_w0 = -half + j0 * std::log(half) - LogGamma(j0 + 1);
  const double log_h0 = (k0 / 2 - 1) * std::log(x / 2) - x / 2 - LogGamma(k0 / 2);
  const double p0 = IncompleteGamma(k0 / 2, x / 2);
  const double limit = 1000 + 50 * std::sqrt(half);
  constexpr double kNegligible = 1e-17;
  double sum_p = std::exp(log_w0) * p0, sum_h = std::exp(log_w0 + log_h0);
  // Upwards.
  double log_w = log_w0, log_h = log_h0, p = p0;
  for (double j = j0; j < j0 + limit; ++j) {
    log_w += std::log(half / (j + 1));
    log_h += std::log(x / (order0 + 2 * j));
    p -= std::exp(log_h);
    const double w = std::exp(log_w);
    sum_p += w * std::max(p, 0.0);
    sum_h += std::exp(log_w + log_h);
    if (w < kNegligible && j > half) break;
  }
  // Downwards.
  log_w = log_w0, log_h = log_h0, p = p0;
  for (double j = j0; j > 0 && j > j0 - limit; --j) {
    p += std::exp(log_h);
    log_w += std::log(j / half);
    const double order = order0 + 2 * j - 2;  // degrees of freedom of term j − 1
    log_h = order > 0 ? log_h + std::log(order / x) : -INFINITY;  // no density at 0 degrees of freedom
    const double w = std::exp(log_w);
    sum_p += w * std::min(p, 1.0);
    sum_h += std::exp(log_w + log_h);
    if (w < kNegligible) break;
  }
  if (density) *density = sum_h / 2;
  return std::min(sum_p, 1.0);
}

struct NCArgs {
  std::int64_t df;
  double lambda;
};
double NCCDFAndDensity(double x, double* derivative, const void* data) {
  const auto& a = *static_cast<const NCArgs*>(data);
  return ChiSquareNCCDF(x, a.df, a.lambda, derivative);
}

// Guenther's twin series of the noncentral t for t > 0 (without the normal term).
double TwinSeries(double t, double df, double delta) {
  const double x = t * t / (t * t + df);
  if (!(x > 0)) return 0;
  const double lambda = delta * delta;
  double p = 0.5 * std::exp(-0.5 * lambda);
  double q = kSqrt2OverPi * p * delta;
  double a = 0.5;
  const double b = 0.5 * df;
  const double rxb = std::pow(1 - x, b);
  const double log_beta = LogBeta(0.5, b);
  double x_odd = IncompleteBeta(a, b, x);
  double g_odd = 2 * rxb * std::exp(a * std::log(x) - log_beta);
  double x_even = 1 - rxb;
  double g_even = b * x * rxb;
  double sum = p * x_odd + q * x_even;
  const int terms = TwinSeriesTerms(delta);
  for (int n = 1; n < terms; ++n) {
    a += 1;
    x_odd -= g_odd;
    x_even -= g_even;
    g_odd *= x * (a + b - 1) / a;
    g_even *= x * (a + b - 0.5) / (a + 0.5);
    p *= lambda / (2 * n);
    q *= lambda / (2 * n + 1);
    sum += p * x_odd + q * x_even;
  }
  return sum;
}

}  // namespace

double ChiSquareNCCDF(double x, std::int64_t df, double lambda, double* density) {
  if (density) *density = MissingValue();
  if (!IsValidValue(x) || !IsValidValue(lambda) || x < 0 || lambda < 0 || df < 0) return MissingValue();
  if (density) *density = 0;
  if (x == 0) return 0;
  if (!std::isfinite(x)) return 1;
  if (lambda > kLargestNoncentrality) {
    if (density) *density = MissingValue();
    return MissingValue();
  }
  if (lambda > kModeStartNoncentrality) return MixtureFromMode(x, df, lambda, density);
  const double w = std::exp(-lambda / 2);
  const double half = lambda / 2;
  CentralTerms c = CentralStart(x, df == 0 ? 2 : df);
  double sum_p = c.p, sum_h = c.h, u = 1, remaining = 1 / w - 1;
  int j = 1;
  double order = static_cast<double>(df);
  if (df == 0) {  // point mass at zero, then the mixture from 2 degrees of freedom
    u = half;
    sum_p = 1 + half * c.p;
    sum_h = half * c.h;
    remaining -= u;
    j = 2;
    order = 2;
  }
  const double stop = 1e-12 / w;
  for (; j <= kMixtureSteps; ++j) {
    u *= half / j;
    c.Raise(x, order);
    order += 2;
    remaining -= u;
    sum_p += u * c.p;
    sum_h += u * c.h;
    if (remaining * c.p < stop && u * c.p < stop) break;
  }
  if (density) *density = w * sum_h / 2;
  return w * sum_p;
}

double ChiSquareNCDensity(double x, std::int64_t df, double lambda) {
  double density = 0;
  ChiSquareNCCDF(x, df, lambda, &density);
  return density;
}

double InverseChiSquareNC(double p, std::int64_t df, double lambda) {
  if (!IsValidValue(p) || !IsValidValue(lambda) || lambda < 0 || p < 0 || p >= 1 || df < 0) return MissingValue();
  if (p == 0) return 0;
  double start = InverseNormal(p) * std::sqrt(2.0 * static_cast<double>(df)) + static_cast<double>(df) + lambda;
  if (!IsValidValue(start) || start <= 0) start = 0.1;
  const NCArgs args{df, lambda};
  return FindRootFrom(NCCDFAndDensity, start, p, true, &args);
}

double TCDFNC(double t, double df, double delta) {
  if (!IsValidValue(t) || !IsValidValue(df) || !IsValidValue(delta) || df <= 0) return MissingValue();
  if (df > kNormalLimitDegrees) return NormalCDF(t - delta);
  if (delta * delta / 2 > kLargestHalfLambda) return MissingValue();
  const bool negative = t < 0;
  if (negative) {
    t = -t;
    delta = -delta;
  }
  const double value = TwinSeries(t, df, delta) + NormalCDF(-delta);  // series + 1 − Φ(δ)
  return negative ? 1 - value : value;
}

double TDensityNC(double t, double df, double delta) {
  if (!IsValidValue(t) || !IsValidValue(df) || !IsValidValue(delta) || df <= 0) return MissingValue();
  if (df > kNormalLimitDegrees) return kInvSqrt2Pi * std::exp(-(t - delta) * (t - delta) / 2);
  if (t == 0) {
    // ln Γ(df/2 + ½) − ln Γ(df/2) − ln √π = −ln B(½, df/2).
    return std::exp(-LogBeta(0.5, df / 2) - (std::log(df) + delta * delta) / 2);
  }
  const double wider = TCDFNC(t * std::sqrt((df + 2) / df), df + 2, delta);
  return (df / std::fabs(t)) * std::fabs(wider - TCDFNC(t, df, delta));
}

}  // namespace quob::numerics

// Discrete, gamma-family, chi-square, F and t distributions and their inverses.
#include "numerics/distributions.h"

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

// Evaluates probabilities, tail areas and densities, mostly as logs or through the incomplete
// gamma and beta functions. Arguments are checked first, and a missing or out-of-domain one
// generally yields MissingValue. The inverses pack their degrees of freedom into a small struct
// and give FindRootFrom a callback returning both the tail area and its slope, with a start value
// from a normal or chi-square approximation.
bool AllValid(double a, double b) { return IsValidValue(a) && IsValidValue(b); }
bool AllValid(double a, double b, double c) { return AllValid(a, b) && IsValidValue(c); }

// Beyond this many degrees of freedom the t distribution is the normal, and the F distribution
// its chi-square or log-normal limit, to within 1e-10: the beta forms have lost their digits there.
constexpr double kLimitDegrees = 1e10;

// Significance levels at or below this give a critical value of 0.
constexpr double kSmallestSignif = 3e-12;
// Equals 1 - 3e-12, the mirror of kSmallestSignif; the chi-square and t inverses return
// MissingValue from here up.
constexpr double kLargestSignif = 0.999999999997;

// Carries the fixed parameter through the untyped data pointer of the root finder; the callback
// must cast back to this same type.
struct ChiSquareArgs {
  double df;
};
// The tail area falls as x grows, so its slope is minus the density.
double ChiSquareSignifAndSlope(double x, double* derivative, const void* data) {
  const double df = static_cast<const ChiSquareArgs*>(data)->df;
  *derivative = -std::exp((df / 2 - 1) * std::log(x) - (df / 2) * kLn2 - LogGamma(df / 2) - x / 2);
  return ChiSquareSignif(x, df);
}

struct FArgs {
  double df1, df2;
};
double FSignifAndSlope(double x, double* derivative, const void* data) {
  const auto& a = *static_cast<const FArgs*>(data);
  // With df2 missing, x·df1 is chi-square, and the chain rule brings in the factor df1.
  if (!IsValidValue(a.df2)) {
    *derivative = -a.df1 * ChiSquareDensity(x * a.df1, a.df1);
  } else {
    // Collects the part of the log density that does not depend on x.
    const double z = (a.df2 / 2) * std::log(a.df2) + (a.df1 / 2) * std::log(a.df1) - LogBeta(a.df1 / 2, a.df2 / 2);
    *derivative = -std::exp((a.df1 / 2 - 1) * std::log(x) + z - ((a.df1 + a.df2) / 2) * std::log(a.df1 * x + a.df2));
  }
  return FTestSignif(x, a.df1, a.df2);
}

struct TArgs {
  double df;
};
// Both tails shrink as t grows, hence twice the density in the slope.
double TSignifAndSlope(double x, double* derivative, const void* data) {
  const double df = static_cast<const TArgs*>(data)->df;
  *derivative = -2 * TDensity(x, df);
  return TTestSignif(x, df);
}

}  // namespace

double PoissonCDF(double mean, double k) {
  if (!AllValid(mean, k) || mean < 0 || k < 0) return MissingValue();
  // Check with k = 0: Q(1, mean) = exp(-mean), the probability of no event.
  return IncompleteGammaQ(k + 1, mean);
}

double LogPoissonProb(double mean, double k) {
  if (!AllValid(mean, k) || mean < 0 || k < 0) return MissingValue();
  if (mean == 0) return k == 0 ? 0.0 : MissingValue();  // all mass at 0; ln 0 has no value
  return k * std::log(mean) - mean - LogGamma(k + 1);
}

double PoissonProb(double mean, double k) {
  if (!AllValid(mean, k) || mean < 0 || k < 0) return MissingValue();
  // Settled here because LogPoissonProb has no value for k > 0 at a zero mean.
  if (mean == 0) return k == 0 ? 1.0 : 0.0;
  return std::exp(LogPoissonProb(mean, k));
}

double BinomialCDF(double k, double n, double p) {
  if (!AllValid(k, n, p) || p < 0 || p > 1 || k < 0 || n < 0) return MissingValue();
  // Also keeps the first beta parameter n - k above zero below.
  if (k >= n) return 1;
  // Check with n = 1, k = 0: parameters (1, 1) at 1 - p give 1 - p.
  return IncompleteBeta(n - k, k + 1, 1 - p);
}

double BinomialProb(double k, double n, double p) {
  if (!AllValid(k, n, p) || p < 0 || p > 1) return MissingValue();
  if (k < 0 || k > n) return 0;  // outcomes that cannot occur
  // A certain or impossible success is settled before the logs, where 0·ln 0 would give NaN.
  if (p == 1) return k == n ? 1.0 : 0.0;
  if (p == 0) return k == 0 ? 1.0 : 0.0;
  return std::exp(LogBinomialCoef(n, k) + k * std::log(p) + (n - k) * std::log(1 - p));
}

double LogNegBinomialProb(double k, double r, double p) {
  if (!AllValid(k, r, p) || k < 0 || r < 0 || p <= 0 || p >= 1) return MissingValue();
  return LogBinomialCoef(k + r - 1, k) + r * std::log(p) + k * std::log(1 - p);
}

double NegBinomialProb(double k, double r, double p) { return std::exp(LogNegBinomialProb(k, r, p)); }

double LogGammaDensity(double x, double shape, double scale) {
  if (!AllValid(x, shape, scale) || x <= 0 || shape <= 0 || scale <= 0) return MissingValue();
  // The scale divides x, so it is a scale and not a rate.
  return (shape - 1) * std::log(x) - shape * std::log(scale) - x / scale - LogGamma(shape);
}

double LogInvGammaDensity(double x, double shape, double scale) {
  if (!AllValid(x, shape, scale) || x <= 0 || shape <= 0 || scale <= 0) return MissingValue();
  // Density of 1/Y for Y gamma with this shape and scale; the change of variable turns the
  // exponent shape - 1 into -(shape + 1).
  return -(shape + 1) * std::log(x) - shape * std::log(scale) - 1 / (x * scale) - LogGamma(shape);
}

double LogBetaDensity(double x, double a, double b) {
  if (!AllValid(x, a, b) || x <= 0 || x >= 1 || a <= 0 || b <= 0) return MissingValue();
  return (a - 1) * std::log(x) + (b - 1) * std::log(1 - x) - LogBeta(a, b);
}

double LogDirichletDensity(const double* x, const double* alpha, std::int64_t n) {
  double sum_x = 0, sum_alpha = 0, value = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    if (!AllValid(x[i], alpha[i]) || x[i] <= 0) return MissingValue();
    sum_x += x[i];
    sum_alpha += alpha[i];
    value += (alpha[i] - 1) * std::log(x[i]) - LogGamma(alpha[i]);
  }
  // The components must sum to 1 within 1e-12; an empty x sums to 0 and so gives MissingValue.
  if (std::fabs(sum_x - 1) > 1e-12) return MissingValue();
  return LogGamma(sum_alpha) + value;
}

double ChiSquareSignif(double x, double df) {
  if (!AllValid(x, df) || x < 0 || df <= 0) return MissingValue();
  return IncompleteGammaQ(df / 2, x / 2);
}

double ChiSquareDensity(double x, double df) {
  if (!AllValid(x, df) || x <= 0 || df <= 0) return MissingValue();
  return std::exp((df / 2 - 1) * std::log(x) - LogGamma(df / 2) - (df / 2) * kLn2 - x / 2);
}

double LogInvChiSquareDensity(double x, double nu, double s2) {
  if (!AllValid(x, nu, s2) || x <= 0 || nu <= 0 || s2 <= 0) return MissingValue();
  // The density is that of an inverse gamma with shape nu/2 and this value as the numerator over
  // x.
  const double half_scale = nu * s2 / 2;
  return (nu / 2) * std::log(half_scale) - half_scale / x - (nu / 2 + 1) * std::log(x) - LogGamma(nu / 2);
}

double ChiSquareApprox(double p, double df) {
  // The constant is 2/9: the cube root of χ²/df is nearly normal with mean 1 - c and variance c.
  // For p = 0.5 and df = 10, c = 0.0222, d = 0.9778 and the result is about 9.35.
  const double c = 0.2222222222222222 / df;
  const double d = InverseNormal(1 - p) * std::sqrt(c) + 1 - c;
  // A negative d would cube to a start outside the domain, so a small positive one replaces it.
  return d < 0 ? 0.1 : df * d * d * d;
}

double InverseChiSquare(double p, double df) {
  if (!AllValid(p, df) || p < 0 || p >= kLargestSignif || df <= 0) return MissingValue();
  if (p <= kSmallestSignif) return 0;
  const ChiSquareArgs args{df};
  return FindRootFrom(ChiSquareSignifAndSlope, ChiSquareApprox(p, df), p, false, &args);
}

double FTestSignif(double f, double df1, double df2) {
  if (!AllValid(f, df1) || f < 0 || df1 <= 0) return MissingValue();
  // A missing df2 stands for the limit of infinite df2, which is why it is left out of the
  // validity test above.
  if (!IsValidValue(df2)) return ChiSquareSignif(f * df1, df1);
  if (df2 <= 0) return MissingValue();
  if (df1 > kLimitDegrees || df2 > kLimitDegrees) {
    // Must come before the division by f and the log of f.
    if (f == 0) return 1;
    if (df1 <= kLimitDegrees) return ChiSquareSignif(f * df1, df1);  // df2·(1/F) → χ²(df2) likewise
    // For huge df1, F behaves as df2/χ²(df2), so F > f means χ² < df2/f, the complement of the
    // tail.
    if (df2 <= kLimitDegrees) return 1 - ChiSquareSignif(df2 / f, df2);
    double tail = 0;  // ln F is normal with variance 2/df1 + 2/df2
    NormalCDF(std::log(f) / std::sqrt(2 / df1 + 2 / df2), &tail);
    // The tail is taken as the area beyond |ln f|; for f below 1 the wanted area is the rest.
    return f >= 1 ? tail : 1 - tail;
  }
  // Both x and 1 - x are passed as quotients, since subtracting from 1 would lose digits when one
  // is tiny. For f = 1 and df1 = df2 = 2 both are 0.5 and the result is 0.5.
  const double scaled = df1 * f;
  return IncompleteBeta(df2 / 2, df1 / 2, df2 / (scaled + df2), scaled / (scaled + df2));
}

double InverseFTest(double p, double df1, double df2) {
  if (!AllValid(p, df1) || p >= 1 || df1 <= 0 || (IsValidValue(df2) && df2 <= 0)) return MissingValue();
  if (p <= 0) return 0;
  const FArgs args{df1, df2};
  // df1·F is close to a chi-square with df1 degrees of freedom: its critical value over df1 starts.
  return FindRootFrom(FSignifAndSlope, ChiSquareApprox(p, df1) / df1, p, false, &args);
}

double TTestSignif(double t, double df) {
  if (!AllValid(t, df) || df <= 0) return MissingValue();
  if (df > kLimitDegrees) {
    double tail = 0;
    NormalCDF(t, &tail);
    return 2 * tail;
  }
  // For t = 1 and df = 1 both quotients are 0.5 and the result is 0.5.
  return IncompleteBeta(df / 2, 0.5, df / (t * t + df), t * t / (t * t + df));
}

double TCDF(double t, double df) {
  const double s = TTestSignif(t, df);
  // Halves the two-tailed area: with df = 1, t = 1 gives 1 - 0.25 = 0.75 and t = -1 gives 0.25.
  return t >= 0 ? 1 - s / 2 : s / 2;
}

double TDensity(double t, double df) {
  if (!AllValid(t, df) || df <= 0) return MissingValue();
  if (df > kLimitDegrees) return kInvSqrt2Pi * std::exp(-t * t / 2);
  return std::exp(-0.5 * std::log(df) - LogBeta(df / 2, 0.5) - (df / 2 + 0.5) * std::log(1 + t * t / df));
}

double InverseTTest(double p, double df) {
  if (!AllValid(p, df) || p < 0 || p >= kLargestSignif || df <= 0) return MissingValue();
  if (p <= kSmallestSignif) return 0;
  const TArgs args{df};
  // Starts from the normal critical value with p/2 in the upper tail.
  return FindRootFrom(TSignifAndSlope, InverseNormal(1 - p / 2), p, false, &args);
}

double InverseTCDF(double p, double df) {
  if (!AllValid(p, df)) return MissingValue();
  // The median is returned directly: 2 - 2p would be 1, which InverseTTest rejects.
  if (p == 0.5) return df > 0 ? 0.0 : MissingValue();
  // Maps to the two-tailed area and restores the sign: p = 0.975 and p = 0.025 both ask for 0.05,
  // the second negated.
  return p > 0.5 ? InverseTTest(2 - 2 * p, df) : -InverseTTest(2 * p, df);
}

}  // namespace quob::numerics

// Gamma, beta, incomplete gamma and beta, Bessel and logistic functions.
#include "numerics/special_functions.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "numerics/distribution_constants.h"
#include "runtime/missing_value.h"

namespace quob::numerics {
namespace {

using runtime::IsValidValue;
using runtime::MissingValue;

constexpr int kIterationLimit = 300;
constexpr double kSeriesTolerance = 3e-12;
constexpr long long kBesselOrderLimit = 10000000;

// The series and continued fractions need a number of terms that grows with the square root
// of the shape; 300 serves shapes up to about 200, larger ones get proportionally more.
int IterationLimit(double shape) {
  return kIterationLimit + static_cast<int>(20 * std::sqrt(std::min(shape, 1e10)));
}

// Above this shape the incomplete gamma is Temme's uniform expansion: the series and the
// continued fraction lose digits to ln Γ(a) and need ever more terms.
constexpr double kTemmeShape = 1e6;
// Above this argument ln Γ differences are formed from Stirling's series, not from two Lanczos values.
constexpr double kStirlingArgument = 1e5;
// Incomplete beta parameters above this have no method here.
constexpr double kLargestBetaParameter = 1e10;

// Stirling's correction ln Γ(z) − ((z − ½) ln z − z + ln √(2π)), for z ≥ 20.
double StirlingCorrection(double z) {
  const double r = 1 / z, r2 = r * r;
  return r * (1.0 / 12 - r2 * (1.0 / 360 - r2 * (1.0 / 1260 - r2 / 1680)));
}

// ln Γ(x + d) − ln Γ(x) for x ≥ 20, d ≥ 0, without the cancellation of two large values.
double LogGammaDifference(double x, double d) {
  return (x - 0.5) * std::log1p(d / x) + d * std::log(x + d) - d + StirlingCorrection(x + d) - StirlingCorrection(x);
}

// x − ln(1 + x) for x > −1, accurate near 0.
double MinusLog1pRemainder(double x) {
  if (std::fabs(x) > 1e-2) return x - std::log1p(x);
  double term = -x, sum = 0;  // x²/2 − x³/3 + x⁴/4 − …
  for (int k = 2; k < 14; ++k) {
    term *= -x;
    sum += term / k;
  }
  return sum;
}

// Temme's uniform expansion with its first correction term: Q(a, x) when upper, else P(a, x).
// The neglected terms are below 1e-3/a^1.5 of the result's scale, under 1e-12 for a ≥ 1e6.
double IncompleteGammaTemme(double a, double x, bool upper) {
  const double mu = x / a - 1;
  const double eta = std::copysign(std::sqrt(2 * MinusLog1pRemainder(mu)), mu);
  const double c0 = std::fabs(mu) < 1e-6 ? -1.0 / 3 + eta / 12 : 1 / mu - 1 / eta;
  const double r = std::exp(-a * eta * eta / 2) / std::sqrt(2 * kPi * a) * c0;
  const double z = eta * std::sqrt(a / 2);
  return upper ? std::erfc(z) / 2 + r : std::erfc(-z) / 2 - r;
}

// Lanczos coefficients of the six-term series.
constexpr std::array<double, 6> kLanczos = {76.18009172947146, -86.50532032941678, 24.01409824083091,
                                            -1.231739572450155, 0.001208650973866179, -5.395239384953e-6};

bool IsInteger(double x) { return std::floor(x) == x; }

double LanczosLogGamma(double b) {
  double ser = 1.000000000190015;
  for (std::size_t j = 0; j < kLanczos.size(); ++j) ser += kLanczos[j] / (b + static_cast<double>(j));
  const double t = b + 4.5;
  return std::log(ser) + (b - 0.5) * std::log(t) - t + kLnSqrt2Pi;
}

// Γ(y + 1) is negative when y < 0 and (−y) − 2·floor(−y/2) > 1.
bool GammaOfNextIsNegative(double y) { return y < 0 && (-y) - 2.0 * std::floor(-y / 2.0) > 1.0; }

// ln |C(n, k)| and whether C(n, k) is negative; false when C(n, k) is undefined.
bool LogAbsBinomial(double n, double k, double* log_value, bool* negative) {
  if (!IsValidValue(n) || !IsValidValue(k) || k < 0) return false;
  if (n - k < 0 && IsInteger(n - k)) return false;
  const double value = LogGamma(n + 1) - LogGamma(k + 1) - LogGamma(n - k + 1);
  if (!IsValidValue(value)) return false;
  *log_value = value;
  *negative = GammaOfNextIsNegative(n) != GammaOfNextIsNegative(n - k);
  return true;
}

double BesselPolynomial(double y, const double* c, int count) {
  double value = c[count - 1];
  for (int j = count - 2; j >= 0; --j) value = value * y + c[j];
  return value;
}

constexpr double kI0Small[] = {1.0, 3.5156229, 3.0899424, 1.2067492, 0.2659732, 0.0360768, 0.0045813};
constexpr double kI0Large[] = {0.39894228,  0.01328592, 0.00225319,  -0.00157565, 0.00916281,
                               -0.02057706, 0.02635537, -0.01647633, 0.00392377};
constexpr double kI1Small[] = {0.5, 0.87890594, 0.51498869, 0.15084934, 0.02658733, 0.00301532, 0.00032411};
constexpr double kI1Large[] = {0.39894228,  -0.03988024, -0.00362018, 0.00163801, -0.01031555,
                               0.02282967, -0.02895312, 0.01787654,  -0.00420059};

}  // namespace

double LogGamma(double x) {
  if (!IsValidValue(x) || (x <= 0 && IsInteger(x))) return MissingValue();
  if (x > 0) return LanczosLogGamma(x);
  const double b = 1 - x;
  return kLnPi - LanczosLogGamma(b) - std::log(std::fabs(std::sin(kPi * b)));
}

double GammaFunction(double x) {
  const double magnitude = std::exp(LogGamma(x));
  if (x < 0 && std::fmod(-std::floor(x), 2.0) == 1.0) return -magnitude;
  return magnitude;
}

double Factorial(double x) {
  const double value = std::exp(LogGamma(x + 1));
  return IsValidValue(x) && IsInteger(x) ? std::floor(value + 0.5) : value;
}

double BinomialCoef(double n, double k) {
  double log_value = 0;
  bool negative = false;
  if (!LogAbsBinomial(n, k, &log_value, &negative)) return MissingValue();
  const double value = std::exp(log_value);
  if (negative) return -value;
  if (IsInteger(n) && IsInteger(k) && value < 1e9) return std::trunc(value + 0.1);
  return value;
}

double LogBinomialCoef(double n, double k) {
  double log_value = 0;
  bool negative = false;
  if (!LogAbsBinomial(n, k, &log_value, &negative) || negative) return MissingValue();
  return log_value;
}

double Digamma(double x) {
  if (!IsValidValue(x) || x <= 0) return MissingValue();
  double sum = 0;
  for (; x < 30; x += 1) sum -= 1 / x;
  const double x2 = 1 / (x * x);
  return std::log(x) + sum - 0.5 / x -
         x2 * (0.08333333333333333 - x2 * (0.008333333333333333 - x2 * 0.003968253968253968));
}

double Trigamma(double x) {
  if (!IsValidValue(x) || x <= 0) return MissingValue();
  double sum = 0;
  for (; x < 30; x += 1) sum += 1 / (x * x);
  const double r = 1 / x;
  const double r2 = r * r;
  return sum + r + r2 / 2 + r * r2 * (1.0 / 6 - r2 * (1.0 / 30 - r2 / 42));
}

double LogBeta(double a, double b) {
  if (!IsValidValue(a) || !IsValidValue(b) || std::max(a, b) <= kStirlingArgument || std::min(a, b) <= 0)
    return LogGamma(a) + LogGamma(b) - LogGamma(a + b);
  const double small = std::min(a, b), large = std::max(a, b);
  if (small < 20) return LogGamma(small) - LogGammaDifference(large, small);
  // Both large: Stirling's series for all three terms.
  const double sum = a + b;
  return kLnSqrt2Pi - (a - 0.5) * std::log1p(b / a) - (b - 0.5) * std::log1p(a / b) - 0.5 * std::log(sum) +
         StirlingCorrection(a) + StirlingCorrection(b) - StirlingCorrection(sum);
}

double IncompleteGammaSeries(double a, double x) {
  double term = x / ((a + 1) * a);
  double sum = 1 / a + term;
  const int limit = IterationLimit(a);
  for (int j = 2; j < limit && std::fabs(term) >= kSeriesTolerance * std::fabs(sum); ++j) {
    term *= x / (a + j);
    sum += term;
  }
  return std::exp(std::log(sum) - x + a * std::log(x) - LogGamma(a));
}

double IncompleteGammaCF(double a, double x) {
  double a0 = 1, a1 = x, b0 = 0, b1 = 1, f = 1, g_old = 0, g = 0;
  const int limit = IterationLimit(a);
  for (int n = 1; n <= limit; ++n) {
    a0 = (a1 + a0 * (n - a)) * f;
    b0 = (b1 + b0 * (n - a)) * f;
    a1 = x * a0 + n * f * a1;
    b1 = x * b0 + n * f * b1;
    if (a1 != 0) {
      f = 1 / a1;
      g = b1 * f;
      if (std::fabs((g - g_old) / g) < kSeriesTolerance) break;
      g_old = g;
    }
  }
  return std::exp(std::log(g) - x + a * std::log(x) - LogGamma(a));
}

double IncompleteGamma(double a, double x) {
  if (!IsValidValue(a) || !IsValidValue(x) || a <= 0) return MissingValue();
  if (x <= 0) return 0;
  if (!std::isfinite(x)) return 1;
  if (a >= kTemmeShape) return IncompleteGammaTemme(a, x, false);
  return x >= a + 1 ? 1 - IncompleteGammaCF(a, x) : IncompleteGammaSeries(a, x);
}

double IncompleteGammaQ(double a, double x) {
  if (x <= 0) return 1;
  if (!std::isfinite(x)) return 0;
  if (a >= kTemmeShape) return IncompleteGammaTemme(a, x, true);
  return x >= a + 1 ? IncompleteGammaCF(a, x) : 1 - IncompleteGammaSeries(a, x);
}

double IncompleteBetaCF(double a, double b, double x) {
  double am = 1, bm = 1, az = 1;
  const double qab = a + b, qap = a + 1, qam = a - 1;
  double bz = 1 - qab * x / qap;
  const int limit = IterationLimit(std::max(a, b));
  for (int m = 1; m <= limit; ++m) {
    const double em = m, tem = em + em;
    double d = em * (b - em) * x / ((qam + tem) * (a + tem));
    const double ap = az + d * am;
    const double bp = bz + d * bm;
    d = -(a + em) * (qab + em) * x / ((qap + tem) * (a + tem));
    const double app = ap + d * az;
    const double bpp = bp + d * bz;
    const double a_old = az;
    am = ap / bpp;
    bm = bp / bpp;
    az = app / bpp;
    bz = 1;
    if (std::fabs(az - a_old) < kSeriesTolerance * std::fabs(az)) break;
  }
  return az;
}

double IncompleteBeta(double a, double b, double x) { return IncompleteBeta(a, b, x, 1 - x); }

double IncompleteBeta(double a, double b, double x, double one_minus_x) {
  if (!IsValidValue(a) || !IsValidValue(b) || !IsValidValue(x) || a <= 0 || b <= 0) return MissingValue();
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  if (std::max(a, b) > kLargestBetaParameter) return MissingValue();
  // ln x and ln(1 − x) each from the smaller of the two, which keeps its digits.
  const double log_x = x < 0.5 ? std::log(x) : std::log1p(-one_minus_x);
  const double log_rest = x < 0.5 ? std::log1p(-x) : std::log(one_minus_x);
  const double exponent = -LogBeta(a, b) + a * log_x + b * log_rest;
  const double front = exponent < -700 ? 0.0 : std::exp(exponent);
  if (x >= (a + 1) / (a + b + 2)) return 1 - front * IncompleteBetaCF(b, a, one_minus_x) / b;
  return front * IncompleteBetaCF(a, b, x) / a;
}

double BesselI0(double x) {
  const double ax = std::fabs(x);
  if (ax < 3.75) {
    const double y = (x / 3.75) * (x / 3.75);
    return BesselPolynomial(y, kI0Small, 7);
  }
  return std::exp(ax) / std::sqrt(ax) * BesselPolynomial(3.75 / ax, kI0Large, 9);
}

double BesselI1(double x) {
  const double ax = std::fabs(x);
  double value = 0;
  if (ax < 3.75) {
    const double y = (x / 3.75) * (x / 3.75);
    value = ax * BesselPolynomial(y, kI1Small, 7);
  } else {
    value = std::exp(ax) / std::sqrt(ax) * BesselPolynomial(3.75 / ax, kI1Large, 9);
  }
  return x < 0 ? -value : value;
}

double BesselFunction(long long n, double x) {
  if (!IsValidValue(x)) return MissingValue();
  if (n < 0) n = -n;  // I_−n = I_n for integer orders
  if (n == 0) return BesselI0(x);
  if (n == 1) return BesselI1(x);
  if (x == 0) return 0;
  // The recurrence runs about 2n steps: an order beyond any use is refused, not counted down.
  if (n > kBesselOrderLimit) return MissingValue();
  // Miller's downward recurrence I_{j−1} = (2j/|x|)·I_j + I_{j+1}, normalised by I_0.
  const double two_over_x = 2 / std::fabs(x);
  double above = 0, current = 1, kept = 0;
  const long long start = 2 * (n + static_cast<long long>(std::sqrt(40.0 * static_cast<double>(n))));
  for (long long j = start; j > 0; --j) {
    const double below = above + static_cast<double>(j) * two_over_x * current;
    above = current;
    current = below;
    if (std::fabs(current) > 1e10) {
      kept *= 1e-10;
      current *= 1e-10;
      above *= 1e-10;
    }
    if (j == n) kept = above;
  }
  const double value = kept * BesselI0(x) / current;
  return x < 0 && (n & 1) ? -value : value;
}

double Logistic(double x, double b) {
  if (!IsValidValue(x) || !IsValidValue(b)) return MissingValue();
  if (x > 400) return 1;
  if (x < -400) return 0;
  return 1 / (b * std::exp(-x) + 1);
}

double LogLogistic(double x) {
  if (!IsValidValue(x) || x <= -400) return MissingValue();
  if (x >= 400) return 0;
  // ln(1 − 1/(e^x + 1)) = x − ln(1 + e^x), written so that large negative x keeps its digits.
  return x < 0 ? x - std::log1p(std::exp(x)) : -std::log1p(std::exp(-x));
}

}  // namespace quob::numerics

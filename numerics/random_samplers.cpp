// Normal, gamma, beta, Dirichlet, t and Wishart samplers.
#include "numerics/random_samplers.h"

#include <array>
#include <cmath>

#include "numerics/random_generator.h"
#include "numerics/rejection_limit.h"
#include "numerics/vector_kernels.h"
#include "runtime/missing_value.h"

namespace quob::numerics {
namespace {

// Widths of the intervals of the half-normal with probabilities 1/2, 1/4, 1/8, …:
// δ(i) = Φ⁻¹(1 − 2^−(i+2)) − Φ⁻¹(1 − 2^−(i+1)), to 9 decimals.
constexpr std::array<double, 60> kNormalIntervals = {
    0.67448975,  0.47585963,  0.383771164, 0.328611323, 0.291142827, 0.263684322, 0.242508452, 0.225567444,
    0.211634166, 0.199924267, 0.189910758, 0.181225181, 0.1736014,   0.166841909, 0.160796729, 0.155349717,
    0.150409384, 0.145902577, 0.141770033, 0.137963174, 0.134441762, 0.13117215,  0.128125965, 0.12527909,
    0.122610883, 0.12010356,  0.117741707, 0.115511892, 0.113402349, 0.11140272,  0.109503852, 0.107697617,
    0.105976772, 0.104334841, 0.102766012, 0.101265052, 0.099827234, 0.098448282, 0.097124309, 0.095851778,
    0.094627461, 0.093448407, 0.092311909, 0.091215482, 0.090156838, 0.089133867, 0.088144619, 0.087187293,
    0.086260215, 0.085361834, 0.084490706, 0.083645487, 0.082824924, 0.082027847, 0.081253162, 0.080499844,
    0.079766932, 0.079053527, 0.078358781, 0.077681899};

constexpr double kE = 2.718281828459045;

// One normal value by the interval method; b is the uniform fraction carried between values.
double NextNormal(double& b) {
  double a = 0;
  std::size_t i = 0;
  for (;;) {
    if (b == 1) b = UniformRandom();
    b += b;
    if (b < 1) break;
    b -= 1;
    if (i + 1 == kNormalIntervals.size()) break;  // the last interval takes what is left
    a += kNormalIntervals[i];
    ++i;
  }
  // Sample within interval i from its left end a, with fraction b. The count of proposals only
  // bounds the loops: a working generator accepts within a few.
  for (int proposal = 0;; ++proposal) {
    const double w = kNormalIntervals[i] * b;
    if (proposal >= kRejectionLimit) return a + w;
    double t = (w / 2 + a) * w;
    double u_star = UniformRandom();
    for (; proposal < kRejectionLimit; ++proposal) {
      if (u_star >= t) {
        const double m = 2 * (u_star - t) / (1 - t);
        if (m >= 1) {
          b = m - 1;
          return a + w;
        }
        b = m;
        return -(a + w);
      }
      const double u = UniformRandom();
      if (u_star <= u) {
        b = (u - u_star) / (1 - u_star);
        break;
      }
      t = u;
      u_star = UniformRandom();
    }
  }
}

// Above this shape a·ln(x/a) − s·y is formed from r = s·y/a by a series, since ln(x/a) keeps
// too few digits when x lies within a few s of a huge a.
constexpr double kLargeShape = 1e8;

// ln(1 + r) − r, accurate for small r.
double Log1pMinus(double r) {
  if (std::fabs(r) > 1e-3) return std::log1p(r) - r;
  double term = -r * r / 2, sum = term;
  for (int k = 3; k < 12; ++k) {
    term *= -r * (k - 1) / k;
    sum += term;
  }
  return sum;
}

// Gamma(a, 1): rejection from a Cauchy-type envelope for a > 1, method GS for a <= 1.
double GammaLarge(double a) {
  const double am = a - 1;
  const double s = am > 1e300 ? std::sqrt(2.0) * std::sqrt(am) : std::sqrt(2 * am + 1);
  for (int proposal = 0; proposal < kRejectionLimit; ++proposal) {
    const double w1 = 2 * UniformRandom() - 1;
    const double w2 = 2 * UniformRandom() - 1;
    if (w1 * w1 + w2 * w2 > 1 || w1 == 0) continue;
    const double y = w2 / w1;
    const double x = s * y + am;
    if (x <= 0) continue;
    const double exponent = am < kLargeShape ? am * std::log(x / am) - s * y : am * Log1pMinus(s * y / am);
    if (UniformRandom() <= (1 + y * y) * std::exp(exponent)) return x;
  }
  return runtime::MissingValue();
}

double GammaSmall(double a) {
  const double q = kE / (kE + a);
  for (int proposal = 0; proposal < kRejectionLimit; ++proposal) {
    const double u1 = UniformRandom();
    const double u2 = UniformRandom();
    if (u1 > q) {
      const double x = 1 - std::log((1 - u1) / (1 - q));
      if (u2 <= std::pow(x, a - 1)) return x;
    } else {
      const double x = std::pow(u1 / q, 1 / a);
      if (u2 <= std::exp(-x)) return x;
    }
  }
  return runtime::MissingValue();
}

// A shape that is missing, not positive or not finite gives the missing value, never a loop.
double GammaDraw(double a) {
  if (!(a > 0) || !std::isfinite(a)) return runtime::MissingValue();
  return a > 1 ? GammaLarge(a) : GammaSmall(a);
}

// g1/(g1 + g2), also when the sum overflows (huge shapes); missing when both draws underflowed
// to 0 (tiny shapes), since then no digit of the ratio is known.
double BetaRatio(double g1, double g2) {
  const double sum = g1 + g2;
  if (std::isfinite(sum)) return sum > 0 ? g1 / sum : runtime::MissingValue();
  if (!std::isfinite(g1) || !std::isfinite(g2)) return runtime::MissingValue();  // a missing draw
  return (g1 / 2) / (g1 / 2 + g2 / 2);
}

}  // namespace

void RandomNormals(double* out, std::int64_t n) {
  double b = UniformRandom();
  double kernel = 0;
  for (std::int64_t j = 0; j < n; ++j) {
    out[j] = NextNormal(b);
    kernel -= out[j] * out[j] / 2;
  }
  DrawLogKernel = kernel;
}

void RandomGammas(double* out, std::int64_t n, double a) {
  double kernel = 0;
  for (std::int64_t j = 0; j < n; ++j) {
    out[j] = GammaDraw(a);
    kernel += (a - 1) * std::log(out[j]) - out[j];
  }
  DrawLogKernel = kernel;
}

void RandomBetas(double* out, std::int64_t n, double a, double b) {
  double kernel = 0;
  for (std::int64_t j = 0; j < n; ++j) {
    const double g1 = GammaDraw(a);
    const double g2 = GammaDraw(b);
    out[j] = BetaRatio(g1, g2);
    kernel += (a - 1) * std::log(out[j]) + (b - 1) * std::log(1 - out[j]);
  }
  DrawLogKernel = kernel;
}

double RandomDirichlet(double* out, const double* alpha, std::int64_t n) {
  double sum = 0, log_part = 0, excess = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    out[i] = GammaDraw(alpha[i]);
    sum += out[i];
    log_part += (alpha[i] - 1) * std::log(out[i]);
    excess += alpha[i] - 1;
  }
  double log_scale = 0;  // ln of the factor the draws were divided by
  if (sum == INFINITY) {  // huge shapes: the draws scaled down by 2^-64 keep their proportions
    sum = 0;
    for (std::int64_t i = 0; i < n; ++i) sum += (out[i] = std::ldexp(out[i], -64));
    log_scale = 64 * 0.6931471805599453;
  }
  if (!(sum > 0) || !std::isfinite(sum)) {  // a shape without a draw, or every draw underflowed
    for (std::int64_t i = 0; i < n; ++i) out[i] = runtime::MissingValue();
    DrawLogKernel = runtime::MissingValue();
    return runtime::MissingValue();
  }
  VectorScale(out, n, 1 / sum);
  const double scale_part = (std::log(sum) + log_scale) * excess;
  DrawLogKernel = log_part - scale_part;
  return scale_part;
}

void RandomTs(double* out, std::int64_t n, double nu) {
  RandomNormals(out, n);
  const double g = GammaDraw(nu / 2);
  VectorScale(out, n, std::sqrt((nu / 2) / g));
  const double sum_squares = VectorDot(out, out, n);
  DrawLogKernel = -((nu + static_cast<double>(n)) / 2) * std::log(1 + sum_squares / nu);
}

void RandomWishart(double* out, std::int64_t n, double nu, double* log_det) {
  RandomNormals(out, n * (n + 1) / 2);
  double ln_det = 0;
  for (std::int64_t i = 1; i <= n; ++i) {  // L_ii² is chi-square with ν − n + i degrees of freedom
    const double chi = 2 * GammaDraw((nu - static_cast<double>(n) + static_cast<double>(i)) / 2);
    out[i * (i + 1) / 2 - 1] = std::sqrt(chi);
    ln_det += std::log(chi);
  }
  // W = L′L in place: W(j, k) = Σ_{l>=j} L(l, j)·L(l, k) reads only rows j and below.
  double trace = 0;
  for (std::int64_t j = 0; j < n; ++j) {
    for (std::int64_t k = 0; k <= j; ++k) {
      double sum = 0;
      for (std::int64_t l = j; l < n; ++l) sum += out[l * (l + 1) / 2 + j] * out[l * (l + 1) / 2 + k];
      out[j * (j + 1) / 2 + k] = sum;
    }
    trace += out[j * (j + 1) / 2 + j];
  }
  DrawLogKernel = ((nu - static_cast<double>(n) - 1) / 2) * ln_det - trace / 2;
  if (log_det) *log_det = ln_det;
}

double RandomSVKSC(double y, double m, double v) {
  const double y2 = y * y, e = m / v;
  double h = m;
  for (int step = 0; step < 9; ++step) {  // Newton steps towards the mode of the conditional density
    const double q = std::exp(-h);
    const double s = 1 / (y2 * q / 2 + 1 / v);
    const double next = (y2 * q * (h + 1) / 2 + e - 0.5) * s;
    if (std::fabs(h - next) / std::sqrt(s) < 0.001) break;
    h = next;
  }
  const double eh = std::exp(-h);
  const double mean = (y2 * eh / 2 + e - 0.5) * v;
  const double sd = std::sqrt(v);
  for (int attempt = 0; attempt < 999; ++attempt) {
    double z = 0;
    RandomNormals(&z, 1);
    const double x = mean + sd * z;
    if (UniformRandom() < std::exp(-(y2 / 2) * (std::exp(-x) - eh + (x - h) * eh))) return x;
  }
  return runtime::MissingValue();
}

}  // namespace quob::numerics

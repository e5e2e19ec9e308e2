// Generalised Pareto and extreme value distributions in the 1 − k·z form: k > 0 bounds them above.
#include "numerics/extreme_value_distributions.h"

#include <cmath>

#include "runtime/missing_value.h"

namespace quob::numerics {
namespace {

using runtime::IsValidValue;
using runtime::MissingValue;

bool AllValid(double a, double b, double c, double d) {
  return IsValidValue(a) && IsValidValue(b) && IsValidValue(c) && IsValidValue(d);
}

}  // namespace

// At or below mu the result is 0, so z is positive from there on and a can reach 0 only for k > 0.
// With k = 0.5, z = 1 gives a = 0.5 and 1 − 0.5² = 0.75.
double GPCDF(double x, double k, double mu, double sigma) {
  if (!AllValid(x, k, mu, sigma) || sigma <= 0) return MissingValue();
  if (x <= mu) return 0;
  const double z = (x - mu) / sigma;
  // The general form divides by k, so its limit for k = 0 is a branch of its own, here and in the
  // functions below.
  if (k == 0) return 1 - std::exp(-z);
  const double a = 1 - k * z;
  return a > 0 ? 1 - std::pow(a, 1 / k) : 1.0;
}

double LogGPDensity(double x, double k, double mu, double sigma) {
  // x = mu already counts as outside the support here, although GPCDF gives 0 there.
  if (!AllValid(x, k, mu, sigma) || sigma <= 0 || x <= mu) return MissingValue();
  const double z = (x - mu) / sigma;
  if (k == 0) return -std::log(sigma) - z;
  const double a = 1 - k * z;
  if (a <= 0) return MissingValue();
  return std::log(a) / k - std::log(a) - std::log(sigma);
}

double InverseGP(double p, double k, double mu, double sigma) {
  if (!AllValid(p, k, mu, sigma) || p < 0 || p >= 1) return MissingValue();
  if (k == 0) return mu - sigma * std::log(1 - p);
  // 1 − (1 − p)^k as −expm1(k·ln(1 − p)): keeps its digits for a shape near 0 and stays finite for huge ones.
  return mu - std::expm1(k * std::log1p(-p)) * sigma / k;
}

double GEVCDF(double x, double k, double mu, double sigma) {
  if (!AllValid(x, k, mu, sigma) || sigma <= 0) return MissingValue();
  const double z = (x - mu) / sigma;
  if (k == 0) return std::exp(-std::exp(-z));
  const double a = 1 - k * z;
  if (a > 0) return std::exp(-std::pow(a, 1 / k));
  // Outside the support: for k > 0, x lies at or past the upper end mu + sigma / k; for k < 0, at
  // or below the lower end.
  return k > 0 ? 1.0 : 0.0;
}

double LogGEVDensity(double x, double k, double mu, double sigma) {
  if (!AllValid(x, k, mu, sigma) || sigma <= 0) return MissingValue();
  const double z = (x - mu) / sigma;
  if (k == 0) return -std::exp(-z) - z - std::log(sigma);
  const double a = 1 - k * z;
  if (a <= 0) return MissingValue();
  // Log of the derivative of GEVCDF, a^(1/k − 1)·exp(−a^(1/k)) / sigma.
  return (1 / k - 1) * std::log(a) - std::pow(a, 1 / k) - std::log(sigma);
}

double InverseGEV(double p, double k, double mu, double sigma) {
  if (!AllValid(p, k, mu, sigma) || p <= 0 || p > 1) return MissingValue();
  // Only k > 0 has a finite upper end; otherwise ln(−ln 1) would lead to an infinite quantile, so
  // NA is returned.
  if (p == 1) return k > 0 ? mu + sigma / k : MissingValue();
  if (k == 0) return mu - sigma * std::log(-std::log(p));
  return mu - std::expm1(k * std::log(-std::log(p))) * sigma / k;  // as in InverseGP
}

}  // namespace quob::numerics

// Imhof's integral with a truncation point from the eigenvalues and Simpson
// refinement that reuses every earlier point.
#include "numerics/quadratic_form_cdf.h"

#include <cmath>
#include <numbers>

#include "numerics/eigen_symmetric.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::numerics {

namespace {
constexpr double kNegligible = 1e-7;
constexpr double kLogTenMillion = 16.11809565095832;
constexpr double kTailLimit = 1e-7;  // envelope x half period that ends the panels
constexpr double kPanelChange = 3e-10;  // change of 3 x a panel's integral that ends the doubling
constexpr std::int64_t kMaxIntervals = 131072;
constexpr std::int64_t kMaxPanels = 1000000;  // the geometric growth needs a few thousand
}  // namespace

double ImhofIntegrand(double u, const double* lambda, std::int64_t n, double x) {
  if (u == 0.0) {
    double sum = 0.0;
    for (std::int64_t j = 0; j < n; ++j) sum += lambda[j];
    return (sum - x) / 2.0;
  }
  double angle = 0.0, log_rho = 0.0;
  for (std::int64_t j = 0; j < n; ++j) {
    const double t = lambda[j] * u;
    angle += std::atan(t);
    log_rho += std::log1p(t * t);
  }
  const double theta = (angle - x * u) / 2.0;
  const double rho = std::exp(log_rho / 4.0);
  return std::sin(theta) / (u * rho);
}

namespace {

// Simpson's rule on [a, b] with the interval count doubled from 2 until the sum
// settles; every doubling evaluates only the new odd points.
double SimpsonPanel(double a, double b, const double* lambda, std::int64_t n, double x) {
  const double ends = ImhofIntegrand(a, lambda, n, x) + ImhofIntegrand(b, lambda, n, x);
  double even = 0.0;
  double odd = ImhofIntegrand((a + b) / 2.0, lambda, n, x);
  std::int64_t h = 2;
  double sum = (ends + 4.0 * odd) * ((b - a) / 2.0);
  while (h < kMaxIntervals) {
    const double previous = sum;
    h *= 2;
    even += odd;
    odd = 0.0;
    const double step = (b - a) / static_cast<double>(h);
    for (std::int64_t i = 1; i < h; i += 2)
      odd += ImhofIntegrand(a + step * static_cast<double>(i), lambda, n, x);
    sum = (ends + 2.0 * even + 4.0 * odd) * step;
    if (h >= 16 && std::fabs(sum - previous) < kPanelChange) break;
  }
  return sum / 3.0;
}

// Envelope 1/(u rho(u)) of the integrand.
double Envelope(double u, const double* lambda, std::int64_t n) {
  double log_rho = 0.0;
  for (std::int64_t j = 0; j < n; ++j) log_rho += std::log1p(lambda[j] * u * lambda[j] * u);
  return 1.0 / (u * std::exp(log_rho / 4.0));
}

}  // namespace

// The truncation point can lie far beyond the reach of one Simpson grid (about
// 4e13 for a single eigenvalue), so [0, upper] is covered by panels: short ones
// near 0 that grow geometrically, at most half an oscillation of the integrand
// long (its angular frequency tends to x/2), each integrated by Simpson's rule.
// Once the panels are half periods, consecutive partial sums lie on either side
// of the limit; when the envelope times a half period is negligible, their mean
// is the integral.
double ImhofIntegral(double x, double upper, const double* lambda, std::int64_t n) {
  // A panel of an infinite or NaN eigenvalue would have no length.
  if (!std::isfinite(x) || !std::isfinite(upper)) return runtime::MissingValue();
  double largest = 0.0;
  for (std::int64_t j = 0; j < n; ++j) {
    if (!std::isfinite(lambda[j])) return runtime::MissingValue();
    largest = std::fmax(largest, std::fabs(lambda[j]));
  }
  const double half_period = x != 0.0 ? 2.0 * std::numbers::pi / std::fabs(x) : HUGE_VAL;
  double u = 0.0, integral = 0.0, previous = 0.0;
  double panel = std::fmin(0.25 / largest, half_period);
  for (std::int64_t panels = 0; u < upper && panels < kMaxPanels; ++panels) {
    const double next = std::fmin(u + panel, upper);
    previous = integral;
    integral += SimpsonPanel(u, next, lambda, n, x);
    u = next;
    const bool oscillating = panel == half_period;
    panel = std::fmin(std::fmax(panel, u / 4.0), half_period);
    if (oscillating && Envelope(u, lambda, n) * half_period < kTailLimit) {
      integral = (integral + previous) / 2.0;
      break;
    }
  }
  return 0.5 - integral / std::numbers::pi;
}

double QuadFormCDFEigen(const double* lambda, std::int64_t n, double x) {
  std::int64_t k = 0;
  double log_sum = 0.0;
  for (std::int64_t j = 0; j < n; ++j)
    if (std::fabs(lambda[j]) > kNegligible) {
      ++k;
      log_sum += std::log(std::fabs(lambda[j]));
    }
  // Without a non-negligible eigenvalue the form is 0.
  if (k == 0) return x >= 0.0 ? 1.0 : 0.0;
  const double b = 2.0 / static_cast<double>(k);
  const double half_pi_k = static_cast<double>(k) * std::numbers::pi / 2.0;
  const double upper = std::exp((kLogTenMillion - (std::log(half_pi_k) + log_sum / 2.0)) * b);
  return ImhofIntegral(x, upper + 5.0 * b, lambda, n);
}

double QuadFormCDF(const double* s, std::int64_t n, double x) {
  if (n <= 0) return x >= 0.0 ? 1.0 : 0.0;
  auto* z = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n * n)));
  auto* d = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n)));
  auto* e = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n)));
  SymmetricTridiagonalize(s, n, z, d, e);
  // Eigenvalues that did not converge give no probability.
  if (TridiagonalQL(n, z, d, e) != 0) return runtime::MissingValue();
  return QuadFormCDFEigen(d, n, x);
}

}  // namespace quob::numerics

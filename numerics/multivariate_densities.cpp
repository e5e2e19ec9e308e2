// Multivariate normal, t and GED log densities and the system log likelihoods; the covariance
// matrix is factored in place, so callers pass a copy they can spare.
#include "numerics/multivariate_densities.h"

#include <cmath>

#include "numerics/cholesky.h"
#include "numerics/distribution_constants.h"
#include "numerics/packed_kernels.h"
#include "numerics/special_functions.h"
#include "runtime/missing_value.h"

namespace quob::numerics {
namespace {

using runtime::MissingValue;

}  // namespace

// Evaluates log densities and log likelihoods from a packed covariance or scale matrix, which each
// function overwrites. The three densities at a point x share NormalQuadForm, which yields q and
// ln|S| from one factorisation, and differ only in the constants and the function of q they apply.
// The two likelihood functions need no x and call CholeskyFactor themselves. With n = 1 the
// logarithm and quotient are taken directly and s stays unchanged.
bool NormalQuadForm(double* s, const double* x, std::int64_t n, double* q, double* log_det) {
  if (n == 1) {
    // Written as a negated comparison so that a NaN variance is refused along with zero and
    // negative ones.
    if (!(s[0] > 0)) return false;
    *log_det = std::log(s[0]);
    *q = x[0] * x[0] / s[0];
    return true;
  }
  if (CholeskyFactor(s, n, kCholeskyInverseFactor, log_det) != n) return false;
  double sum = 0;  // ‖L⁻¹x‖², row by row of the packed inverse factor
  for (std::int64_t i = 0; i < n; ++i) {
    // Packed row i follows 1 + 2 + … + i entries, so row 2 starts at s[3].
    const double* row = s + i * (i + 1) / 2;
    double y = 0;
    for (std::int64_t j = 0; j <= i; ++j) y += row[j] * x[j];
    sum += y * y;
  }
  *q = sum;
  return true;
}

double LogNormalDensity(double* s, const double* x, std::int64_t n) {
  double q = 0, log_det = 0;
  if (!NormalQuadForm(s, x, n, &q, &log_det)) return MissingValue();
  return -static_cast<double>(n) * kLnSqrt2Pi - (q + log_det) / 2;
}

double LogTDensity(double* s, const double* x, std::int64_t n, double nu) {
  double q = 0, log_det = 0;
  if (!NormalQuadForm(s, x, n, &q, &log_det)) return MissingValue();
  const double v = std::fabs(nu), dn = static_cast<double>(n);
  // g turns the covariance into the scale matrix gS: q becomes q/g and ln|S| gains n·ln g. For ν =
  // 5, g = 3/5; for ν >= 0, g is positive only when ν > 2.
  const double g = nu >= 0 ? (v - 2) / v : 1.0;  // S is the covariance (ν >= 0) or the scale matrix
  return LogGamma((dn + v) / 2) + (v / 2) * std::log(v) - LogGamma(v / 2) - (dn / 2) * kLnPi - log_det / 2 -
         (dn / 2) * std::log(g) - ((dn + v) / 2) * std::log(q / g + v);
}

double LogGEDDensity(double* s, const double* x, std::int64_t n, double c) {
  double q = 0, log_det = 0;
  if (!NormalQuadForm(s, x, n, &q, &log_det)) return MissingValue();
  const double dn = static_cast<double>(n);
  // With c = 1 this is ln Γ(½) − ln 2 − ln Γ(3/2) = 0, and the result reduces to the normal log
  // density.
  const double log_scale = LogGamma(c / 2) - c * kLn2 - LogGamma(3 * c / 2);
  return LogGamma(dn / 2) - std::log(c) - (dn / 2) * kLnPi - (dn * c / 2) * kLn2 - LogGamma(dn * c / 2) -
         (dn / 2) * log_scale - log_det / 2 - 0.5 * std::pow(q / std::exp(log_scale), 1 / c);
}

double LogDensityCV(double* s, const double* c, std::int64_t n, double t) {
  double log_det = 0, trace = 0;
  if (n == 1) {
    if (s[0] == 0) return MissingValue();
    log_det = std::log(s[0]);
    trace = c[0] / s[0];
  } else {
    if (CholeskyFactor(s, n, kCholeskyInverse, &log_det) != n) return MissingValue();
    // Must follow the factorisation, which has by now replaced s with S⁻¹.
    trace = TraceSymProduct(s, c, n);
  }
  return -static_cast<double>(n) * t * kLnSqrt2Pi - (t / 2) * (log_det + trace);
}

double LogConcDensity(double* s, std::int64_t n, double t) {
  double log_det = 0;
  if (n == 1) {
    if (!(s[0] > 0)) return MissingValue();
    log_det = std::log(s[0]);
  } else if (CholeskyFactor(s, n, kCholeskyFactorOnly, &log_det) != n) {
    return MissingValue();
  }
  const double dn = static_cast<double>(n);
  // The value LogDensityCV gives when C = S, where the trace is n; hence no inverse is needed.
  return -dn * t * kLnSqrt2Pi - (t / 2) * (dn + log_det);
}

}  // namespace quob::numerics

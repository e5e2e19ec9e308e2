// The unit-variance generalised error distribution (GED): c = 1 is the normal, c = 2 the Laplace.
#include "numerics/error_distribution.h"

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

// GEDCDF(−y) and its derivative in y, for the inverse on the lower tail.
double LowerTailAndSlope(double y, double* derivative, const void* data) {
  double density = 0;
  const double value = GEDCDF(-y, *static_cast<const double*>(data), &density);
  *derivative = -density;
  return value;
}

}  // namespace

double GEDCDF(double x, double c, double* density) {
  if (density) *density = MissingValue();
  if (!IsValidValue(x) || !IsValidValue(c) || c <= 0) return MissingValue();
  const double nu = 2 / c;
  const double scale = std::sqrt(std::exp(LogGamma(1 / nu) - c * kLn2 - LogGamma(3 / nu)));
  const double t = 0.5 * std::pow(std::fabs(x / scale), nu);
  if (density) *density = std::exp(-t - LogGamma(1 + 1 / nu) - (1 + 1 / nu) * kLn2) / scale;
  if (x == 0) return 0.5;
  // Below zero the tail ½·Q(1/ν, t) is taken directly, so that small probabilities keep their digits.
  return x > 0 ? 0.5 + 0.5 * IncompleteGamma(1 / nu, t) : 0.5 * IncompleteGammaQ(1 / nu, t);
}

double InverseGED(double p, double c) {
  if (!IsValidValue(p) || !IsValidValue(c) || p <= 0 || p >= 1 || c <= 0) return MissingValue();
  if (p == 0.5) return 0;
  // Solved on the lower tail GEDCDF(−y) = min(p, 1 − p); a start too close to 0 cannot be
  // widened, so 1e-5 brackets the root from above instead.
  const double target = p < 0.5 ? p : 1 - p;
  const double start = std::fmax(InverseNormalApprox(1 - target), 1e-5);
  const double root = FindRootFrom(LowerTailAndSlope, start, target, false, &c);
  return p > 0.5 ? root : -root;
}

}  // namespace quob::numerics

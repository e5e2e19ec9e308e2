// Truncated normal draws: accept–reject from a logistic proposal, and an exponential
// proposal for windows that lie wholly in a far tail, where the logistic inverse loses its digits.
#include <algorithm>
#include <cmath>

#include "numerics/random_generator.h"
#include "numerics/random_samplers.h"
#include "numerics/rejection_limit.h"
#include "runtime/missing_value.h"

namespace quob::numerics {
namespace {

using runtime::IsValidValue;

constexpr double kLogisticScale = 1.5432098765432098;  // 1/0.648: logistic matched to the normal
constexpr double kFarTail = 8.0;  // windows beyond this many standard deviations use the tail proposal
constexpr double kOpen = 1e10;

struct LogisticProposal {
  double f_lo, f_hi, c;
};

LogisticProposal MakeProposal(double z_lo, double z_hi, bool has_lo, bool has_hi) {
  LogisticProposal p{};
  p.f_lo = has_lo ? 1 / (1 + std::exp(-kLogisticScale * z_lo)) : 0.0;
  p.f_hi = has_hi ? 1 / (1 + std::exp(-kLogisticScale * z_hi)) : 1.0;
  double g = 0;  // point where the envelope touches the normal
  if (z_lo > -1 && z_hi < 1) {
    g = std::max(std::fabs(z_lo), std::fabs(z_hi));
  } else if (z_lo <= 1) {
    g = z_hi >= -1 ? 1.0 : -z_hi;
  } else {
    g = z_lo;
  }
  p.c = g * g / 2 - kLogisticScale * g - 2 * std::log(1 + std::exp(-kLogisticScale * g));
  return p;
}

double LogisticDraw(const LogisticProposal& p) {
  for (int proposal = 0; proposal < kRejectionLimit; ++proposal) {
    const double w = p.f_lo + UniformRandom() * (p.f_hi - p.f_lo);
    const double a = std::log((1 - w) / w);
    const double z = -0.648 * a;
    if (std::log(UniformRandom()) <= 2 * std::log(1 + std::exp(a)) + p.c - z * z / 2 - a) return z;
  }
  return runtime::MissingValue();
}

// z >= lo >= kFarTail (hi may be infinite): exponential proposal lo + E with rate α, truncated
// at hi by inversion, accepted with probability exp(−(z − α)²/2).
double TailDraw(double lo, double hi) {
  // (lo + √(lo² + 4))/2 without squaring a huge lo.
  const double alpha = lo > 1e8 ? lo + 1 / lo : (lo + std::sqrt(lo * lo + 4)) / 2;
  const double span = -std::expm1(-alpha * (hi - lo));  // mass of the exponential inside the window
  for (int proposal = 0; proposal < kRejectionLimit; ++proposal) {
    const double z = lo - std::log1p(-UniformRandom() * span) / alpha;
    const double d = z - alpha;
    if (std::log(UniformRandom()) <= -d * d / 2) return std::min(z, hi);
  }
  return runtime::MissingValue();
}

}  // namespace

void RandomTruncNormals(double* out, std::int64_t n, double mu, double sigma, double lower, double upper) {
  const bool has_lo = IsValidValue(lower), has_hi = IsValidValue(upper);
  // Standardised bounds beyond ±kOpen act as ±kOpen: the clamps below put the value on the bound.
  const double z_lo = has_lo ? std::clamp((lower - mu) / sigma, -kOpen, kOpen) : -kOpen;
  const double z_hi = has_hi ? std::clamp((upper - mu) / sigma, -kOpen, kOpen) : kOpen;
  const bool upper_tail = z_lo >= kFarTail, lower_tail = z_hi <= -kFarTail;
  const LogisticProposal proposal = MakeProposal(z_lo, z_hi, has_lo, has_hi);
  const double tail_hi = has_hi ? z_hi : INFINITY, tail_lo = has_lo ? -z_lo : INFINITY;
  const bool point = has_lo && has_hi && lower == upper;
  double kernel = 0;
  for (std::int64_t j = 0; j < n; ++j) {
    double z = 0;
    if (point) {  // a window of one point needs no draw
      z = z_lo;
    } else if (upper_tail) {
      z = TailDraw(z_lo, tail_hi);
    } else if (lower_tail) {
      z = -TailDraw(-z_hi, tail_lo);
    } else {
      z = LogisticDraw(proposal);
    }
    kernel -= z * z / 2;
    double value = mu + sigma * z;
    if (has_lo) value = std::max(value, lower);  // rounding must not leave the window
    if (has_hi) value = std::min(value, upper);
    out[j] = value;
  }
  DrawLogKernel = kernel;
}

}  // namespace quob::numerics

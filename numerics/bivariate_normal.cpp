// Bivariate normal probabilities: Gauss–Legendre integration of the correlation integral
// for moderate correlation, an asymptotic expansion near ±1 (the Drezner–Wesolowsky method).
#include "numerics/bivariate_normal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "numerics/normal_distribution.h"
#include "runtime/missing_value.h"

namespace quob::numerics {
namespace {

using runtime::IsValidValue;
using runtime::MissingValue;

struct LegendreNode {
  double x, w;  // negative node of the symmetric rule and its weight
};

// Each row serves two points, since the loops use both 1 - x and 1 + x; three rows make a 6-point
// rule.
constexpr std::array<LegendreNode, 3> kRule6 = {
    {{-0.932469514203152, 0.17132449237916975},
     {-0.6612093864662645, 0.36076157304813894},
     {-0.23861918608319693, 0.46791393457269137}}};
constexpr std::array<LegendreNode, 6> kRule12 = {
    {{-0.9815606342467192, 0.04717533638651202},
     {-0.9041172563704748, 0.10693932599531888},
     {-0.7699026741943047, 0.1600783285433461},
     {-0.5873179542866175, 0.20316742672306565},
     {-0.3678314989981802, 0.23349253653835464},
     {-0.1252334085114689, 0.2491470458134027}}};
constexpr std::array<LegendreNode, 10> kRule20 = {
    {{-0.9931285991850949, 0.017614007139153273},
     {-0.9639719272779138, 0.04060142980038622},
     {-0.9122344282513258, 0.06267204833410944},
     {-0.8391169718222188, 0.08327674157670467},
     {-0.7463319064601508, 0.10193011981724026},
     {-0.636053680726515, 0.11819453196151825},
     {-0.5108670019508271, 0.13168863844917653},
     {-0.37370608871541955, 0.14209610931838187},
     {-0.2277858511416451, 0.14917298647260366},
     {-0.07652652113349734, 0.15275338713072578}}};

constexpr double kInvFourPi = 0.07957747154594767;
constexpr double kSqrt2Pi = 2.5066282746310002;
constexpr double kMinusInvTwoPi = -0.15915494309189535;

// Stronger correlation makes the integrand sharper, so more points are used. Expects the absolute
// value; everything from 0.75 up, including the expansion branch, gets 20 points.
std::span<const LegendreNode> RuleFor(double abs_rho) {
  if (abs_rho < 0.3) return kRule6;
  if (abs_rho < 0.75) return kRule12;
  return kRule20;
}

// |ρ| < 0.925: Φ(a)Φ(b) plus the integral over the correlation from 0 to ρ.
double ModerateCorrelation(double a, double b, double rho, std::span<const LegendreNode> rule) {
  // With the correlation written as sin(t), the integral runs over t from 0 to r. A negative rho
  // makes r negative, so the correction changes sign by itself.
  const double hk = a * b, hs = (a * a + b * b) / 2, r = std::asin(rho);
  double sum = 0;
  for (const auto& node : rule) {
    for (const double side : {1 - node.x, 1 + node.x}) {
      // Maps the node into 0..r. Here |sn| stays below |rho| < 0.925, so the divisor 1 - sn * sn
      // remains above 0.14.
      const double sn = std::sin(r * side / 2);
      sum += node.w * std::exp((sn * hk - hs) / (1 - sn * sn));
    }
  }
  // The factor 1/(4π) is the 1/(2π) of the density times the half interval r/2. For a = b = 0 and
  // rho = 0.5, r is π/6 and sum is 2, giving 0.25 + 1/12 = 1/3.
  return NormalCDF(a) * NormalCDF(b) + r * sum * kInvFourPi;
}

// The expansion term of |ρ| >= 0.925 before the final corrections (0 for |ρ| = 1).
double HighCorrelationTerm(double h, double k, double rho, std::span<const LegendreNode> rule) {
  // At |rho| = 1 both as and a would be 0 and the divisions below would fail; the caller's
  // remaining terms are then the whole answer.
  if (std::fabs(rho) >= 1) return 0;
  // The factored form of 1 - rho² keeps its precision near ±1; rho = 0.95 gives 0.05 * 1.95 =
  // 0.0975. Nothing else here uses rho, so its sign must be expressed through the caller's choice
  // of h and k.
  const double hk = h * k, as = (1 - rho) * (1 + rho), bs = (h - k) * (h - k);
  double a = std::sqrt(as);
  const double c = (4 - hk) / 8, d = (12 - hk) / 16;
  double bvn = 0;
  const double first = -(bs / as + hk) / 2;
  if (first > -100) bvn = a * std::exp(first) * (1 - c * (bs - as) * (1 - d * bs / 5) / 3 + c * d * as * as / 5);
  if (hk > -100) {
    const double b = std::sqrt(bs);
    bvn -= std::exp(-hk / 2) * kSqrt2Pi * NormalCDF(-b / a) * b * (1 - c * bs * (1 - d * bs / 5) / 3);
  }
  // Halved so that a * side covers 0 to the original a. Thus xs stays below as, and 1 - xs remains
  // positive under the root.
  a /= 2;
  for (const auto& node : rule) {
    for (const double side : {1 - node.x, 1 + node.x}) {
      const double xs = (a * side) * (a * side);
      const double rs = std::sqrt(1 - xs);
      const double exponent = -(bs / xs + hk) / 2;
      if (exponent > -100) {
        // The subtracted polynomial is the part already integrated in closed form above, so the
        // quadrature adds only the small remainder.
        bvn += a * node.w * std::exp(exponent) *
               (std::exp(-hk * (1 - rs) / (2 * (1 + rs))) / rs - (1 + c * xs * (1 + d * xs)));
      }
    }
  }
  return bvn * kMinusInvTwoPi;
}

}  // namespace

double BivariateNormalCDF(double a, double b, double rho) {
  // Missing arguments and correlations outside -1..1 yield the missing value rather than an error.
  if (!IsValidValue(a) || !IsValidValue(b) || !IsValidValue(rho) || rho > 1 || rho < -1) return MissingValue();
  const auto rule = RuleFor(std::fabs(rho));
  double value = 0;
  if (std::fabs(rho) < 0.925) {
    value = ModerateCorrelation(a, b, rho, rule);
  } else if (rho > 0) {
    const double h = -a, k = -b;
    // At rho = 1 the term is 0 and this reduces to the normal probability of min(a, b).
    value = HighCorrelationTerm(h, k, rho, rule) + NormalCDF(-std::max(h, k));
  } else {
    const double h = -a, k = b;
    // At rho = -1 this leaves max(0, Φ(a) + Φ(b) - 1), written with Φ(-b) = 1 - Φ(b); a = b = 0
    // gives 0.
    value = std::max(0.0, NormalCDF(a) - NormalCDF(-b)) - HighCorrelationTerm(h, k, rho, rule);
  }
  // Rounding in the sums can carry a result slightly past either end of the probability range.
  return std::clamp(value, 0.0, 1.0);
}

}  // namespace quob::numerics

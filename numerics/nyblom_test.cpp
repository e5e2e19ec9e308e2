// Significance of the Nyblom statistic: its null distribution is the sum of k independent
// integrated squared Brownian bridges; the upper tail is the Lugannani–Rice saddlepoint form.
#include "numerics/nyblom_test.h"

#include <cmath>

#include "numerics/distribution_constants.h"
#include "numerics/normal_distribution.h"
#include "runtime/missing_value.h"

namespace quob::numerics {
namespace {

constexpr int kNewtonSteps = 20;
constexpr double kHalfPiSquared = 4.934802200544679;
constexpr double kQuarterPiSquared = 2.4674011002723395;

struct SaddleTerms {
  double g = 0;     // ln of the bridge's moment generating factor sin q / q (or sinh q / q)
  double h = 0;     // second derivative term
  double step = 0;  // Newton step on s
};

SaddleTerms Evaluate(double s, double c) {
  SaddleTerms t;
  const double q = std::sqrt(2 * std::fabs(s));
  if (s >= 0) {
    const double sn = std::sin(q), cs = std::cos(q);
    t.g = std::log(sn / q);
    t.h = 2 / ((2 * s) * (2 * s)) - (cs * sn + q) / (sn * sn * q * 2 * s);
    t.step = (cs / (sn * q) - 1 / (2 * s) - c) / t.h;
  } else {
    const double a = std::fabs(s), sh = std::sinh(q), ch = std::cosh(q);
    t.g = std::log(sh / q);
    t.h = 2 / ((2 * a) * (2 * a)) - (ch * sh + q) / (q * 2 * a * sh * sh);
    t.step = (1 / (2 * a) - ch / (sh * q) - c) / t.h;
  }
  return t;
}

}  // namespace

double NyblomTest(double statistic, std::int64_t k) {
  if (!runtime::IsValidValue(statistic) || k <= 0) return runtime::MissingValue();
  const double kd = static_cast<double>(k);
  const double c = -2 * statistic / kd;
  const double e = -1.0 / 3 - c;
  double s = std::fmin(9.54 - 28 * c, 2.0);
  SaddleTerms t;
  for (int i = 0; i < kNewtonSteps; ++i) {
    if (std::fabs(s) < 1e-8) {
      if (std::fabs(e) > std::fabs(c) * 1e-12) {
        s = c >= -1.0 / 3 ? 0.05 : -0.05;
        continue;
      }
      s = 0;
      break;
    }
    t = Evaluate(s, c);
    if (std::fabs(t.step) < 1e-6) break;
    const double next = s - t.step;
    s = next > kHalfPiSquared ? s / 2 + kQuarterPiSquared : next;
  }
  if (std::fabs(s) < 1e-4) return 0.4306;
  const double w = std::copysign(std::sqrt(2 * statistic * s + kd * t.g), s);
  const double u = s * std::sqrt(-(kd / 2) * t.h);
  const double density = kInvSqrt2Pi * std::exp(-w * w / 2);
  return 1 - (NormalCDF(w) - density * (1 / u - 1 / w));
}

}  // namespace quob::numerics

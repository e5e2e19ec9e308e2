#include "numerics/grand_normal.h"

#include "numerics/random_generator.h"

namespace quob::numerics {

namespace {
// Widths of the intervals [a(i), a(i+1)) of the half normal, a(i) the upper
// 2^-(i+1) quantile of the normal (a(0) = 0): interval i has probability 2^-(i+1).
constexpr double kWidth[60] = {
    0.674489750, 0.475859630, 0.383771164, 0.328611323, 0.291142827, 0.263684322, 0.242508452,
    0.225567444, 0.211634166, 0.199924267, 0.189910758, 0.181225181, 0.173601400, 0.166841909,
    0.160796729, 0.155349717, 0.150409384, 0.145902577, 0.141770033, 0.137963174, 0.134441762,
    0.131172150, 0.128125965, 0.125279090, 0.122610883, 0.120103560, 0.117741707, 0.115511892,
    0.113402349, 0.111402720, 0.109503852, 0.107697617, 0.105976772, 0.104334841, 0.102766012,
    0.101265052, 0.099827234, 0.098448282, 0.097124309, 0.095851778, 0.094627461, 0.093448407,
    0.092311909, 0.091215482, 0.090156838, 0.089133867, 0.088144619, 0.087187293, 0.086260215,
    0.085361834, 0.084490706, 0.083645487, 0.082824924, 0.082027847, 0.081253162, 0.080499844,
    0.079766932, 0.079053527, 0.078358781, 0.077681899};
}  // namespace

double GrandNormal() {
  double u = UniformRandom();
  const bool negative = u >= 0.5;
  u = u + u - (negative ? 1.0 : 0.0);
  double a = 0.0;
  int i = 0;
  // Each leading 1 bit moves one interval out.
  for (;;) {
    u += u;
    if (u < 1.0 || i == 59) break;
    u -= 1.0;
    a += kWidth[i];
    ++i;
  }
  if (u >= 1.0) u -= 1.0;
  for (;;) {
    const double w = kWidth[i] * u;
    const double t = w * (0.5 * w + a);
    // Accept with probability exp(-t): the length of the descending run from t is odd.
    double previous = t;
    int run = 0;
    for (;;) {
      const double v = UniformRandom();
      ++run;
      if (v > previous) break;
      previous = v;
    }
    if (run % 2 == 1) return negative ? -(a + w) : a + w;
    u = UniformRandom();
  }
}

}  // namespace quob::numerics

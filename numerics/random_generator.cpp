// The process-wide MRG32k3a uniform generator (combined multiple recursive, in doubles).
#include "numerics/random_generator.h"

#include <cmath>
#include <ctime>

namespace quob::numerics {
namespace {

constexpr double kM1 = 4294967087.0;
constexpr double kM2 = 4294944443.0;
constexpr double kInvM1 = 2.328306549837829e-10;
constexpr double kInvM2 = 2.3283188252407387e-10;
constexpr double kNorm = 2.328306549295728e-10;          // 1/(m1 + 1)
constexpr double kM1Norm = 0.9999999997671695;           // m1/(m1 + 1)
constexpr double kA12 = 1403580.0, kA13 = 810728.0;      // x1[n] = a12·x1[n−2] − a13·x1[n−3]
constexpr double kA21 = 527612.0, kA23 = 1370589.0;      // x2[n] = a21·x2[n−1] − a23·x2[n−3]

RandomGeneratorState state = {{12345, 12345, 12345}, {12345, 12345, 12345}};

// One step of a component: p − trunc(p/m)·m, brought into [0, m).
double Reduce(double p, double inv_m, double m) {
  p -= std::trunc(p * inv_m) * m;
  return p < 0 ? p + m : p;
}

void Shift(std::array<double, 3>& x, double newest) {
  x[0] = x[1];
  x[1] = x[2];
  x[2] = newest;
}

}  // namespace

double DrawLogKernel = 0;

void SeedRandom(std::int64_t seed) {
  if (seed == 0) seed = static_cast<std::int32_t>(std::time(nullptr));
  const double a = static_cast<double>(seed);
  // Remainders keep the sign of a (a negative seed starts from negative values).
  state.x1[0] = std::fmod(a * kA13, kM1);
  state.x1[1] = std::fmod(state.x1[0] * kA12, kM1);
  state.x1[2] = std::fmod(state.x1[1] * kA13, kM1);
  state.x2[0] = std::fmod(a * kA23, kM2);
  state.x2[1] = std::fmod(state.x2[0] * kA21, kM2);
  state.x2[2] = std::fmod(state.x2[1] * kA23, kM2);
}

double UniformRandom() {
  const double p1 = Reduce(kA12 * state.x1[1] - kA13 * state.x1[0], kInvM1, kM1);
  Shift(state.x1, p1);
  const double p2 = Reduce(kA21 * state.x2[2] - kA23 * state.x2[0], kInvM2, kM2);
  Shift(state.x2, p2);
  const double u = (p1 - p2) * kNorm;
  return p1 <= p2 ? u + kM1Norm : u;
}

RandomGeneratorState CurrentRandomState() { return state; }

void ResetRandomGenerator(std::int64_t seed) {
  SeedRandom(seed);
  DrawLogKernel = 0;
}

}  // namespace quob::numerics

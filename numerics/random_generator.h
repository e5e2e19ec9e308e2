// The process-wide MRG32k3a uniform generator, its seeding and the log kernel of the last draw.
#pragma once
#include <array>
#include <cstdint>

namespace quob::numerics {

//! The generator's six integer-valued doubles: x1[n−3], x1[n−2], x1[n−1] and the same of x2.
struct RandomGeneratorState {
  std::array<double, 3> x1{};  //!< component with modulus 4294967087, oldest first
  std::array<double, 3> x2{};  //!< component with modulus 4294944443, oldest first
  bool operator==(const RandomGeneratorState&) const = default;
};

//! Log kernel of the last random draw or block of draws (read by %RANLOGKERNEL).
extern double DrawLogKernel;

//! Seeds the generator from an integer; 0 seeds it from the clock (seconds since 1970).
void SeedRandom(std::int64_t seed);
//! Next uniform in (0, 1).
double UniformRandom();
//! A copy of the generator's state.
RandomGeneratorState CurrentRandomState();
//! Reseeds the generator and clears DrawLogKernel, so that tests start from a known point.
void ResetRandomGenerator(std::int64_t seed);

}  // namespace quob::numerics

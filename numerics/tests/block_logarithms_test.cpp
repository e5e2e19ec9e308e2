// BlockLogarithms against std::log, bit for bit, over the ranges the four-at-a-time form
// treats differently: the intervals beside 1, their boundaries, powers of two, the ends of
// the normal range, values that are not positive normal numbers, and wide random samples.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "numerics/block_logarithms.h"

namespace quob::numerics {
namespace {

// The number of values whose logarithm differs from std::log's in any bit (a NaN's payload
// aside); also with the result written over the input and a length that is not a multiple of 4.
// By the path this processor takes, then by each path it can take.
std::int64_t Mismatches(const std::vector<double>& x) {
  std::int64_t wrong = 0;
  const auto by = [&](auto logarithms) {
    std::vector<double> out(x.size()), same(x);
    logarithms(x.data(), out.data(), static_cast<std::int64_t>(x.size()));
    logarithms(same.data(), same.data(), static_cast<std::int64_t>(same.size()) - 1);
    for (std::size_t i = 0; i < x.size(); ++i) {
      const double want = std::log(x[i]);
      const double alias = i + 1 < x.size() ? same[i] : want;
      for (const double got : {out[i], alias})
        if (std::isnan(want) ? !std::isnan(got) : std::bit_cast<std::uint64_t>(got) != std::bit_cast<std::uint64_t>(want)) ++wrong;
    }
  };
  by(BlockLogarithms);
  for (const LogarithmPath path : {LogarithmPath::kScalar, LogarithmPath::kWide})
    if (LogarithmPathAvailable(path))
      by([path](const double* in, double* out, std::int64_t n) { BlockLogarithmsBy(path, in, out, n); });
  return wrong;
}

TEST(BlockLogarithms, SameAsStdLogAtTheEdgesOfItsCases) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> x = {1.0, 0.0, -0.0, -1.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::max(), 0.6875, 1.375, 2.75, 0.34375};
  // Powers of two and their neighbours, and the values next to 1 a few units away.
  for (int e = -1022; e <= 1023; e += 7)
    for (double d : {-1.0, 0.0, 1.0}) {
      const double p = std::ldexp(1.0, e);
      x.push_back(d == 0 ? p : std::nextafter(p, d * inf));
    }
  double up = 1.0, down = 1.0;
  for (int i = 0; i < 2000; ++i) {
    x.push_back(up = std::nextafter(up, 2.0));
    x.push_back(down = std::nextafter(down, 0.0));
  }
  // Every interval's boundaries (128 over [0.6875, 1.375)) and their neighbours, scaled.
  for (std::uint64_t i = 0; i <= 128; ++i) {
    const double b = std::bit_cast<double>(0x3fe6000000000000ULL + (i << 45));
    for (int e : {-40, -1, 0, 1, 30})
      for (double v : {b, std::nextafter(b, 0.0), std::nextafter(b, 2.0)}) x.push_back(std::ldexp(v, e));
  }
  EXPECT_EQ(Mismatches(x), 0);
}

TEST(BlockLogarithms, SameAsStdLogOverWideRandomSamples) {
  std::mt19937_64 rng(20261228);
  std::uniform_real_distribution<double> exponent(-700, 700), near(-1.0 / 64, 1.0 / 64), unit(0.25, 4.0);
  std::vector<double> x(3000001);
  for (std::size_t i = 0; i < x.size(); ++i) {
    switch (i % 3) {
      case 0: x[i] = std::exp(exponent(rng)); break;
      case 1: x[i] = 1.0 + near(rng); break;
      default: x[i] = unit(rng); break;
    }
  }
  EXPECT_EQ(Mismatches(x), 0);
}

// The wide form is chosen only where the processor can take it; the scalar form always can.
TEST(BlockLogarithms, ChoosesAPathTheProcessorTakes) {
  EXPECT_TRUE(LogarithmPathAvailable(LogarithmPath::kScalar));
  EXPECT_TRUE(LogarithmPathAvailable(ChosenLogarithmPath()));
  const double x[5] = {0.5, 1.0, 2.0, 3.0, 1e-300};
  double out[5];
  BlockLogarithmsBy(LogarithmPath::kWide, x, out, 5);  // by the scalar form where wide is missing
  for (int i = 0; i < 5; ++i) EXPECT_EQ(std::bit_cast<std::uint64_t>(out[i]), std::bit_cast<std::uint64_t>(std::log(x[i])));
}

}  // namespace
}  // namespace quob::numerics

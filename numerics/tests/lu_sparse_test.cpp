// The sparse Crout LU against the dense one, bit for bit: factors, permutation, scales,
// sign and status, on random sparse matrices, on identity-less-a-shift (the form of a
// companion Lyapunov system) and on singular ones.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "numerics/lu.h"

namespace quob::numerics {
namespace {

void ExpectSameFactors(std::vector<double> a, std::int64_t n) {
  std::vector<double> b = a;
  std::vector<std::int64_t> perm_a(static_cast<std::size_t>(n)), perm_b(perm_a.size()), work(perm_a.size());
  std::vector<double> scale_a(perm_a.size()), scale_b(perm_a.size());
  std::int16_t status_a = 0, status_b = 0;
  std::int32_t sign_a = 0, sign_b = 0;
  LUDecompose(&status_a, a.data(), n, perm_a.data(), scale_a.data(), &sign_a);
  LUDecomposeSparse(&status_b, b.data(), n, perm_b.data(), scale_b.data(), &sign_b, work.data());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(double)), 0);
  EXPECT_EQ(perm_a, perm_b);
  EXPECT_EQ(std::memcmp(scale_a.data(), scale_b.data(), scale_a.size() * sizeof(double)), 0);
  EXPECT_EQ(sign_a, sign_b);
  EXPECT_EQ(status_a, status_b);
}

TEST(LUDecomposeSparse, SameFactorsAsTheDenseElimination) {
  std::mt19937_64 rng(17);
  std::uniform_real_distribution<double> value(-2, 2), chance(0, 1);
  for (std::int64_t n : {1, 2, 5, 17, 40}) {
    for (double density : {0.05, 0.2, 0.6, 1.0}) {
      std::vector<double> a(static_cast<std::size_t>(n * n), 0.0);
      for (double& x : a)
        if (chance(rng) < density) x = value(rng);
      for (std::int64_t i = 0; i < n; ++i)
        if (chance(rng) < 0.8) a[static_cast<std::size_t>(i + i * n)] += 1.0;
      SCOPED_TRACE(n);
      ExpectSameFactors(a, n);
    }
  }
}

TEST(LUDecomposeSparse, SameFactorsOfShiftSystemsAndSingularOnes) {
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> value(-0.9, 0.9);
  const std::int64_t n = 30;
  std::vector<double> a(static_cast<std::size_t>(n * n), 0.0);
  for (std::int64_t i = 0; i < n; ++i) {
    a[static_cast<std::size_t>(i + i * n)] = 1.0;
    if (i + 1 < n) a[static_cast<std::size_t>(i + (i + 1) * n)] = -1.0;
    a[static_cast<std::size_t>(n - 1 + i * n)] -= value(rng);
  }
  ExpectSameFactors(a, n);
  std::vector<double> singular(a);
  for (std::int64_t j = 0; j < n; ++j) singular[static_cast<std::size_t>(3 + j * n)] = 0.0;  // a zero row
  ExpectSameFactors(singular, n);
  std::vector<double> repeated(a);
  for (std::int64_t j = 0; j < n; ++j) repeated[static_cast<std::size_t>(5 + j * n)] = repeated[static_cast<std::size_t>(4 + j * n)];
  ExpectSameFactors(repeated, n);
}

}  // namespace
}  // namespace quob::numerics

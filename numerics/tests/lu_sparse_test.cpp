// The sparse Crout LU against the dense one, bit for bit: factors, permutation, scales,
// sign and status, on random sparse matrices, on identity-less-a-shift (the form of a
// companion Lyapunov system) and on singular ones; and the solves from the factors' nonzero
// rows against LUSolve, bit for bit, with the right-hand sides they leave to it.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "numerics/lu.h"
#include "numerics/lu_sparse_rows.h"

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

// Factors a, then solves it for b both ways: the same x bit for bit, zeros' signs included.
void ExpectSameSolution(std::vector<double> a, std::int64_t n, const std::vector<double>& b) {
  std::vector<std::int64_t> perm(static_cast<std::size_t>(n)), work(perm.size());
  std::vector<double> scale(perm.size()), scratch(perm.size());
  std::int16_t status = 0;
  std::int32_t sign = 0;
  LUDecomposeSparse(&status, a.data(), n, perm.data(), scale.data(), &sign, work.data());
  LUSparseRows rows;
  LUSparseRowsOf(a.data(), n, rows);
  std::vector<double> dense = b, sparse = b;
  LUSolve(a.data(), dense.data(), n, perm.data(), scratch.data(), false);
  LUSolveSparse(rows, a.data(), sparse.data(), n, perm.data(), scratch.data());
  EXPECT_EQ(std::memcmp(dense.data(), sparse.data(), dense.size() * sizeof(double)), 0);
}

TEST(LUSolveSparse, SameSolutionsAsTheDenseSolve) {
  std::mt19937_64 rng(29);
  std::uniform_real_distribution<double> value(-2, 2), chance(0, 1);
  for (std::int64_t n : {1, 3, 17, 40}) {
    for (double density : {0.05, 0.3, 1.0}) {
      std::vector<double> a(static_cast<std::size_t>(n * n), 0.0), b(static_cast<std::size_t>(n), 0.0);
      for (double& x : a)
        if (chance(rng) < density) x = value(rng);
      for (std::int64_t i = 0; i < n; ++i) a[static_cast<std::size_t>(i + i * n)] += 1.0;
      for (double& x : b)
        if (chance(rng) < 0.5) x = value(rng);
        else if (chance(rng) < 0.5) x = -0.0;  // zeros of both signs among the right-hand side
      SCOPED_TRACE(testing::Message() << n << " " << density);
      ExpectSameSolution(a, n, b);
    }
  }
}

TEST(LUSolveSparse, NegativeZerosOverflowsAndZeroPivotsAsTheDenseSolve) {
  const std::int64_t n = 4;
  std::vector<double> a(static_cast<std::size_t>(n * n), 0.0);
  for (std::int64_t i = 0; i < n; ++i) {
    a[static_cast<std::size_t>(i + i * n)] = 1.0;
    if (i + 1 < n) a[static_cast<std::size_t>(i + (i + 1) * n)] = -1.0;
  }
  ExpectSameSolution(a, n, {1.0, 2.0, 0.0, 3.0});
  ExpectSameSolution(a, n, {-0.0, -0.0, 0.0, -0.0});     // only zeros
  ExpectSameSolution(a, n, {1.0, -0.0, -0.0, -3.0});
  ExpectSameSolution(a, n, {1.0, 1e308, 0.0, 1.7e308});  // the sums overflow
  std::vector<double> singular(a);
  singular[static_cast<std::size_t>(2 + 2 * n)] = 0.0;  // U's zero diagonal gives its component 0
  ExpectSameSolution(singular, n, {1.0, 2.0, 5.0, 3.0});
}

}  // namespace
}  // namespace quob::numerics

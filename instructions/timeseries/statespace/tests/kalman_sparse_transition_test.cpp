// A S A' over the nonzero elements of A: symmetrised, it agrees with the dense fixed-order
// product to 1e-13 relative (the sums are grouped differently); an A with more than a
// quarter of its elements nonzero is left to the dense products; a NaN in A is kept.
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "instructions/timeseries/statespace/kalman_linear_algebra.h"
#include "instructions/timeseries/statespace/kalman_sparse_transition.h"

namespace quob::timeseries {
namespace {

using Vec = std::vector<double>;

TEST(KalmanSparseTransition, AgreesWithTheDenseProductAndRefusesDenseTransitions) {
  std::mt19937_64 gen(53);
  std::normal_distribution<double> normal;
  const std::int64_t n = 12;
  const auto nn = static_cast<std::size_t>(n * n);
  Vec s(nn);
  for (double& x : s) x = normal(gen);
  kalman_la::Symmetrize(s.data(), n);
  // Banded, a companion form, and one just at the limit of n*n/4 nonzero elements.
  Vec banded(nn, 0.0), companion(nn, 0.0), at_limit(nn, 0.0);
  for (std::int64_t i = 0; i < n; ++i) {
    banded[static_cast<std::size_t>(i + i * n)] = 0.9;
    if (i + 1 < n) banded[static_cast<std::size_t>(i + (i + 1) * n)] = 0.05;
    companion[static_cast<std::size_t>(i * n)] = 0.1 * normal(gen);
    if (i > 0) companion[static_cast<std::size_t>(i + (i - 1) * n)] = 1.0;
  }
  for (std::int64_t q = 0; q < n * n / 4; ++q) at_limit[static_cast<std::size_t>(q * 4)] = normal(gen);
  KalmanSparseTransition sparse;
  sparse.Init(n);
  Vec got(nn), want(nn), work(nn), work2(nn);
  for (const Vec* a : {&banded, &companion, &at_limit}) {
    ASSERT_TRUE(sparse.Scan(a->data()));
    sparse.PropagateTransposed(s.data(), got.data(), work.data(), work2.data());
    kalman_la::Symmetrize(got.data(), n);
    kalman_la::MultiplyFullFixed(a->data(), s.data(), work.data(), n, n, n);
    kalman_la::MultiplyABtFixed(work.data(), a->data(), want.data(), n, n, n);
    kalman_la::Symmetrize(want.data(), n);
    double scale = 0.0;
    for (double x : want) scale = std::max(scale, std::fabs(x));
    for (std::size_t i = 0; i < nn; ++i) ASSERT_NEAR(got[i], want[i], 1e-13 * scale) << i;
  }
  // One more nonzero element than the limit: dense; a second scan of the same A says so again.
  Vec over = at_limit;
  over[1] = 1.0;
  EXPECT_FALSE(sparse.Scan(over.data()));
  EXPECT_FALSE(sparse.Scan(over.data()));
  EXPECT_TRUE(sparse.Scan(banded.data()));
  // A NaN element enters the product like any other nonzero element.
  Vec with_nan = banded;
  with_nan[static_cast<std::size_t>(3 * n)] = std::numeric_limits<double>::quiet_NaN();
  ASSERT_TRUE(sparse.Scan(with_nan.data()));
  sparse.PropagateTransposed(s.data(), got.data(), work.data(), work2.data());
  EXPECT_TRUE(std::isnan(got[0]));
}

}  // namespace
}  // namespace quob::timeseries

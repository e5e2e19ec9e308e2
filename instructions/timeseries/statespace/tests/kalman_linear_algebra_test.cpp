// The engine's products: up to 8 in some dimension they are the fixed-order forms to the
// last bit; above, they go through BLAS and agree with the fixed order to 1e-13 relative
// (the grouping of BLAS's sums moves the last digits with the kernel).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "instructions/timeseries/statespace/kalman_linear_algebra.h"

namespace quob::timeseries::kalman_la {
namespace {

constexpr double kBlasTolerance = 1e-13;

std::vector<double> Random(std::mt19937_64& gen, std::int64_t size) {
  std::normal_distribution<double> normal;
  std::vector<double> v(static_cast<std::size_t>(size));
  for (double& x : v) x = normal(gen);
  return v;
}

void ExpectAgree(const std::vector<double>& got, const std::vector<double>& fixed, bool exact) {
  double scale = 0.0;
  for (double x : fixed) scale = std::max(scale, std::fabs(x));
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (exact) ASSERT_EQ(got[i], fixed[i]) << i;
    else ASSERT_NEAR(got[i], fixed[i], kBlasTolerance * scale) << i;
  }
}

TEST(KalmanProducts, FixedOrderUpToTheLimitBlasAboveWithinTolerance) {
  std::mt19937_64 gen(50);
  struct Shape {
    std::int64_t r, inner, cols;
  };
  // Around the limit in each dimension, a matrix-vector product, and the 50 x 10 model's.
  const Shape shapes[] = {{8, 8, 8}, {9, 9, 8}, {9, 8, 9}, {8, 9, 9}, {9, 9, 9}, {50, 50, 1}, {50, 50, 50}, {50, 50, 10}, {50, 10, 10}, {10, 10, 10}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(testing::Message() << s.r << " x " << s.inner << " x " << s.cols);
    const bool exact = !ThroughBlas(s.r, s.inner, s.cols);
    EXPECT_EQ(exact, s.r <= 8 || s.inner <= 8 || s.cols <= 8);
    const std::vector<double> a = Random(gen, s.r * s.inner), b = Random(gen, s.inner * s.cols),
                              bt = Random(gen, s.cols * s.inner), at = Random(gen, s.inner * s.r);
    std::vector<double> got(static_cast<std::size_t>(s.r * s.cols)), fixed(got.size());
    MultiplyFull(a.data(), b.data(), got.data(), s.r, s.inner, s.cols);
    MultiplyFullFixed(a.data(), b.data(), fixed.data(), s.r, s.inner, s.cols);
    ExpectAgree(got, fixed, exact);
    CrossFull(at.data(), b.data(), got.data(), s.inner, s.r, s.cols);
    CrossFullFixed(at.data(), b.data(), fixed.data(), s.inner, s.r, s.cols);
    ExpectAgree(got, fixed, exact);
    MultiplyABt(a.data(), bt.data(), got.data(), s.r, s.inner, s.cols);
    MultiplyABtFixed(a.data(), bt.data(), fixed.data(), s.r, s.inner, s.cols);
    ExpectAgree(got, fixed, exact);
  }
}

TEST(KalmanProducts, CovarianceUpdatesAgreeAroundTheLimit) {
  std::mt19937_64 gen(51);
  for (const std::int64_t n : {8, 9, 50})
    for (const std::int64_t inner : {8, 9}) {
      SCOPED_TRACE(testing::Message() << n << " x " << inner);
      const bool exact = !ThroughBlas(n, inner, n);
      const std::vector<double> a = Random(gen, n * inner), b = Random(gen, n * inner), s0 = Random(gen, n * n);
      std::vector<double> work(static_cast<std::size_t>(n * n)), product(work.size()), got = s0, fixed = s0;
      SubtractOuterFull(got.data(), a.data(), n, inner, work.data());
      MultiplyABtFixed(a.data(), a.data(), product.data(), n, inner, n);
      for (std::size_t i = 0; i < fixed.size(); ++i) fixed[i] -= product[i];
      ExpectAgree(got, fixed, exact);
      got = s0;
      fixed = s0;
      AddProductABt(got.data(), a.data(), b.data(), n, inner, work.data());
      MultiplyABtFixed(a.data(), b.data(), product.data(), n, inner, n);
      for (std::size_t i = 0; i < fixed.size(); ++i) fixed[i] += product[i];
      ExpectAgree(got, fixed, exact);
    }
}

TEST(KalmanProducts, SymmetricUpdateIsExactlySymmetricAndAgrees) {
  // S - A A' for a symmetric S: up to the limit the full product symmetrised, to the bit;
  // above it the lower triangle from the BLAS, mirrored, within the tolerance.
  std::mt19937_64 gen(52);
  for (const std::int64_t n : {8, 9, 50})
    for (const std::int64_t inner : {8, 9}) {
      SCOPED_TRACE(testing::Message() << n << " x " << inner);
      const std::vector<double> a = Random(gen, n * inner);
      std::vector<double> s0 = Random(gen, n * n);
      Symmetrize(s0.data(), n);
      std::vector<double> work(static_cast<std::size_t>(n * n)), product(work.size()), got = s0, fixed = s0;
      SubtractOuterSymmetric(got.data(), a.data(), n, inner, work.data());
      MultiplyABtFixed(a.data(), a.data(), product.data(), n, inner, n);
      for (std::size_t i = 0; i < fixed.size(); ++i) fixed[i] -= product[i];
      Symmetrize(fixed.data(), n);
      ExpectAgree(got, fixed, !ThroughBlas(n, inner, n));
      for (std::int64_t j = 0; j < n; ++j)
        for (std::int64_t i = j + 1; i < n; ++i) ASSERT_EQ(got[i + j * n], got[j + i * n]);
    }
}

}  // namespace
}  // namespace quob::timeseries::kalman_la

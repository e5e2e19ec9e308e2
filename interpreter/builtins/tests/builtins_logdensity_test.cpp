// Matrix log densities against scipy (fixture) and closed forms; the trapezoid
// and Simpson integrals against exact integrals.
#include "interpreter/testing/expression_body_fixture.h"

namespace quob::interp::testing_support {
namespace {

constexpr double kLogRootTwoPi = 0.9189385332046728;

class LogDensityBodyTest : public ExpressionBodyTest {};

TEST_F(LogDensityBodyTest, NormalAndTAgainstScipy) {
  const auto rows = ReadFixture("log_densities.csv");
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& row : rows) {
    const auto n = std::stoll(row[0]);
    const std::vector<double> s = Numbers(row[1]), u = Numbers(row[2]);
    const double nu = std::stod(row[3]);
    Sym(n, s), Vec(u);
    EXPECT_NEAR(RealOf(111), std::stod(row[4]), 1e-10) << n;
    Sym(n, s), Vec(u), Real(nu);
    EXPECT_NEAR(RealOf(124), std::stod(row[5]), 1e-10) << n;
    Sym(n, s), Vec(u), Real(nu);
    EXPECT_NEAR(RealOf(126), std::stod(row[6]), 1e-10) << n;
    // The two t forms agree when the scale is (ν - 2)/ν times the covariance.
    std::vector<double> scaled = s;
    for (double& x : scaled) x *= (nu - 2) / nu;
    Sym(n, s), Vec(u), Real(nu);
    const double cov_form = RealOf(124);
    Sym(n, scaled), Vec(u), Real(nu);
    EXPECT_NEAR(RealOf(126), cov_form, 1e-10);
    // A diagonal covariance: the diagonal form equals the full one.
    std::vector<double> diag(static_cast<std::size_t>(n * n), 0.0), v;
    for (std::int64_t i = 0; i < n; ++i) diag[i * n + i] = s[i * n + i], v.push_back(s[i * n + i]);
    Sym(n, diag), Vec(u);
    const double full = RealOf(111);
    Vec(v), Vec(u);
    EXPECT_NEAR(RealOf(113), full, 1e-12);
  }
}

TEST_F(LogDensityBodyTest, ClosedFormsAndMissingValues) {
  Rect(1, 1, {1}), Vec({0});
  EXPECT_DOUBLE_EQ(RealOf(111), -kLogRootTwoPi);
  Vec({1, 0}), Vec({0.5, 1});
  EXPECT_TRUE(IsWrittenNA(RealOf(113)));
  Sym(2, {1, 0, 0, NA}), Vec({0, 0});
  EXPECT_TRUE(IsWrittenNA(RealOf(111)));
  Sym(2, {1, 0, 0, 1}), Vec({0, NA}), Real(5);
  EXPECT_TRUE(IsWrittenNA(RealOf(124)));
  // Concentrated and covariance forms for S = diag(2, 3), C = diag(4, 3), T = 10.
  const double log_det = std::log(6.0);
  Sym(2, {2, 0, 0, 3}), Real(10);
  EXPECT_NEAR(RealOf(116), -2 * 10 * kLogRootTwoPi - 5 * (2 + log_det), 1e-12);
  Sym(2, {2, 0, 0, 3}), Sym(2, {4, 0, 0, 3}), Real(10);
  EXPECT_NEAR(RealOf(114), -2 * 10 * kLogRootTwoPi - 5 * (log_det + 2 + 1), 1e-12);
  Sym(2, {1, 1, 1, 1}), Real(10);  // singular
  EXPECT_TRUE(IsWrittenNA(RealOf(116)));
  // ν ≤ 2 leaves the covariance form without a finite value.
  Sym(1, {1}), Vec({0.3}), Real(2);
  const double x = RealOf(124);
  EXPECT_TRUE(IsWrittenNA(x) || !std::isfinite(x)) << x;
}

TEST_F(LogDensityBodyTest, FormAndSizeErrors) {
  Rect(2, 2, {1, 0, 0, 1}), Vec({0, 0});
  EXPECT_EQ(ErrorOfKey(111), 607);
  Sym(2, {1, 0, 0, 1}), Vec({0, 0, 0});
  EXPECT_EQ(ErrorOfKey(111), 602);
  Vec({0, 0}), Real(1.5), Sym(3, std::vector<double>(9, 1.0));
  EXPECT_EQ(ErrorOfKey(115), 602);
  Vec({1, 1}), Vec({0, 0, 0});
  EXPECT_EQ(ErrorOfKey(113), 602);
  Sym(2, {1, 0, 0, 1}), Sym(3, std::vector<double>(9, 1.0)), Real(4);
  EXPECT_EQ(ErrorOfKey(114), 602);
}

TEST_F(LogDensityBodyTest, GeneralisedErrorInOneDimension) {
  // With shape 2 the GED log density of a 1 x 1 S is finite and falls away from 0.
  Vec({0}), Real(1), Sym(1, {1});
  const double at0 = RealOf(115);
  Vec({1.5}), Real(1), Sym(1, {1});
  const double at1 = RealOf(115);
  EXPECT_TRUE(std::isfinite(at0));
  EXPECT_GT(at0, at1);
  Vec({NA}), Real(1), Sym(1, {1});
  EXPECT_TRUE(IsWrittenNA(RealOf(115)));
}

TEST_F(LogDensityBodyTest, Integrals) {
  Vec({0, 0.5, 1}), Vec({0, 0.25, 1});
  EXPECT_DOUBLE_EQ(RealOf(427), 1.0 / 3);
  Vec({0, 0.5, 1}), Vec({0, 0.25, 1});
  EXPECT_DOUBLE_EQ(RealOf(426), 0.375);
  // Simpson is exact for cubics: ∫₀² x³ dx = 4 on 9 points.
  std::vector<double> x, f;
  for (int i = 0; i <= 8; ++i) x.push_back(i * 0.25), f.push_back(std::pow(i * 0.25, 3));
  Vec(x), Vec(f);
  EXPECT_NEAR(RealOf(427), 4, 1e-12);
  // Trapezoid on unequal spacing is exact for lines: ∫₀³ (2x + 1) dx = 12.
  Vec({0, 0.2, 1.7, 3}), Vec({1, 1.4, 4.4, 7});
  EXPECT_NEAR(RealOf(426), 12, 1e-12);
  Vec({1}), Vec({5});
  EXPECT_EQ(RealOf(426), 0);
  Vec({0, 1, 2}), Vec({1, 2});
  EXPECT_EQ(ErrorOfKey(427), 602);
}

}  // namespace
}  // namespace quob::interp::testing_support

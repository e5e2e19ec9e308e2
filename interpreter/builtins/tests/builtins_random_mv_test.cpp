// Multivariate draws: moments of many draws at a fixed seed against the
// distributions' closed-form means and covariances, draw kernels, sizes and
// errors, and reproducibility after reseeding.
#include <functional>

#include "interpreter/testing/expression_body_fixture.h"
#include "numerics/random_generator.h"
#include "runtime/memory/memory_manager.h"

namespace quob::interp::testing_support {
namespace {

// Sample mean and covariance of draws of equal length.
struct Moments {
  std::vector<double> mean;
  std::vector<std::vector<double>> cov;
};
Moments MomentsOf(const std::vector<std::vector<double>>& draws) {
  const std::size_t n = draws[0].size(), m = draws.size();
  Moments r{std::vector<double>(n, 0.0), std::vector<std::vector<double>>(n, std::vector<double>(n, 0.0))};
  for (const auto& d : draws)
    for (std::size_t i = 0; i < n; ++i) r.mean[i] += d[i] / m;
  for (const auto& d : draws)
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) r.cov[i][j] += (d[i] - r.mean[i]) * (d[j] - r.mean[j]) / (m - 1);
  return r;
}

constexpr int kDraws = 20000;

class RandomMvBodyTest : public ExpressionBodyTest {
 protected:
  // kDraws results of a key whose operands push() supplies, each in its own temporary level.
  std::vector<std::vector<double>> Draw(int key, const std::function<void()>& push, int count = kDraws) {
    std::vector<std::vector<double>> out;
    for (int k = 0; k < count; ++k) {
      runtime::PushTemp();
      push();
      out.push_back(ArrayOf(key).values);
      ResetEvalStack();
      runtime::MemPopTemp();
    }
    return out;
  }
  // Checks sample moments against the distribution's mean and covariance (about 4 standard errors).
  void ExpectMoments(const std::vector<std::vector<double>>& draws, const std::vector<double>& mean,
                     const std::vector<std::vector<double>>& cov, double tail_factor = 1.0) {
    const Moments m = MomentsOf(draws);
    const double n = static_cast<double>(draws.size());
    for (std::size_t i = 0; i < mean.size(); ++i) {
      EXPECT_NEAR(m.mean[i], mean[i], 4 * std::sqrt(cov[i][i] / n)) << "mean " << i;
      for (std::size_t j = 0; j < mean.size(); ++j) {
        const double se = std::sqrt((cov[i][i] * cov[j][j] + cov[i][j] * cov[i][j]) / n) * tail_factor;
        EXPECT_NEAR(m.cov[i][j], cov[i][j], 4 * se) << "cov " << i << "," << j;
      }
    }
  }
};

TEST_F(RandomMvBodyTest, NormalAndTFromAFactor) {
  // F F' = [[4, 2], [2, 5]]
  const std::vector<double> f = {2, 0, 1, 2};
  ExpectMoments(Draw(439, [&] { Rect(2, 2, f); }), {0, 0}, {{4, 2}, {2, 5}});
  // t with 8 degrees: covariance F F' · 8/6; heavier tails widen the covariance's error.
  const double k = 8.0 / 6.0;
  ExpectMoments(Draw(440, [&] { Rect(2, 2, f), Real(8); }), {0, 0}, {{4 * k, 2 * k}, {2 * k, 5 * k}}, 2.0);
  // A 3 x 1 factor: a degenerate normal along one direction.
  const auto d = Draw(439, [&] { Rect(3, 1, {1, -2, 0.5}); }, 5);
  for (const auto& v : d) EXPECT_NEAR(v[1], -2 * v[0], 1e-12);
  Rect(2, 2, f), Real(0);
  EXPECT_EQ(ErrorOfKey(440), 608);
}

TEST_F(RandomMvBodyTest, PosteriorsFromPrecisions) {
  // H1 = [[2, 1], [1, 3]], inverse [[0.6, -0.2], [-0.2, 0.4]].
  const std::vector<std::vector<double>> h1_inverse = {{0.6, -0.2}, {-0.2, 0.4}};
  ExpectMoments(Draw(452, [&] { Sym(2, {2, 1, 1, 3}), Vec({1, -1}), Sym(2, {0, 0, 0, 0}), Vec({}); }), {1, -1},
                h1_inverse);
  // Two sources: H = H1 + H2 = [[3, 1], [1, 4]] (inverse [[4, -1], [-1, 3]]/11), mean H⁻¹(H1 b1 + H2 b2).
  const std::vector<double> m = {2 * 1 + 1 * -1 + 1 * 2, 1 * 1 + 3 * -1 + 1 * 0};  // H1 b1 + H2 b2, b2 = (2, 0)
  const std::vector<double> mean = {(4 * m[0] - m[1]) / 11, (-m[0] + 3 * m[1]) / 11};
  ExpectMoments(Draw(452, [&] { Sym(2, {2, 1, 1, 3}), Vec({1, -1}), Sym(2, {1, 0, 0, 1}), Vec({2, 0}); }), mean,
                {{4.0 / 11, -1.0 / 11}, {-1.0 / 11, 3.0 / 11}});
  // Canonical form: N(H⁻¹hb, H⁻¹).
  ExpectMoments(Draw(454, [&] { Sym(2, {2, 1, 1, 3}), Vec({1, 2}); }), {0.6 - 0.4, -0.2 + 0.8}, h1_inverse);
  Sym(2, {2, 1, 1, 3}), Vec({1, 2, 3});
  EXPECT_EQ(ErrorOfKey(454), 602);
  Sym(2, {1, 2, 2, 1}), Vec({1, 2});  // indefinite
  EXPECT_EQ(ErrorOfKey(454), 1509);
  Sym(2, {2, 1, 1, 3}), Vec({}), Sym(3, {1, 0, 0, 0, 1, 0, 0, 0, 1}), Vec({});
  EXPECT_EQ(ErrorOfKey(452), 602);
}

// Cross products of the columns x1, x2, y of a small data set.
std::vector<double> Cmom(const std::vector<std::vector<double>>& columns) {
  const std::size_t k = columns.size();
  std::vector<double> c(k * k, 0.0);
  for (std::size_t i = 0; i < k; ++i)
    for (std::size_t j = 0; j < k; ++j)
      for (std::size_t t = 0; t < columns[0].size(); ++t) c[i * k + j] += columns[i][t] * columns[j][t];
  return c;
}

const std::vector<double> kOne = {1, 1, 1, 1, 1};
const std::vector<double> kX = {1, 2, 3, 4, 5};
const std::vector<double> kY = {2.1, 3.9, 6.2, 7.8, 10.1};
const std::vector<double> kY2 = {1.0, 0.5, 0.7, -0.2, 0.1};

TEST_F(RandomMvBodyTest, PosteriorFromCrossProducts) {
  const std::vector<double> c = Cmom({kOne, kX, kY});
  // X'X = [[5, 15], [15, 55]], det 50, inverse [[1.1, -0.3], [-0.3, 0.1]]; X'y = (30.1, 110.2).
  const double b0 = 1.1 * 30.1 - 0.3 * 110.2, b1 = -0.3 * 30.1 + 0.1 * 110.2;
  const double h = 4;
  ExpectMoments(Draw(453, [&] { Sym(3, c), Real(h), Sym(2, {0, 0, 0, 0}), Vec({}); }), {b0, b1},
                {{1.1 / h, -0.3 / h}, {-0.3 / h, 0.1 / h}});
  Sym(3, c), Real(h), Sym(3, {1, 0, 0, 0, 1, 0, 0, 0, 1}), Vec({});
  EXPECT_EQ(ErrorOfKey(453), 603);
  // Residual sum of squares at the least-squares coefficients, and the 1 x 1 cross-product matrix.
  double rss = 0;
  for (std::size_t t = 0; t < kX.size(); ++t) rss += std::pow(kY[t] - b0 - b1 * kX[t], 2);
  Sym(3, c), Vec({b0, b1});
  EXPECT_NEAR(RealOf(458), rss, 1e-9);
  Sym(3, c), Rect(1, 2, {b0, b1});  // a one-row β is taken as a column
  EXPECT_NEAR(RealOf(458), rss, 1e-9);
  Sym(3, c), Rect(2, 1, {b0, b1});
  const Result sigma = ArrayOf(459);
  ASSERT_EQ(sigma.rows, 1);
  EXPECT_NEAR(sigma.values[0], rss, 1e-9);
  ResetEvalStack();
  Sym(3, c), Vec({b0, b1, 0});
  EXPECT_EQ(ErrorOfKey(458), 603);
}

TEST_F(RandomMvBodyTest, KroneckerPosteriorFromCrossProducts) {
  const std::vector<double> c = Cmom({kOne, kX, kY, kY2});
  // Σ = [[2, 0.5], [0.5, 1]]; Σ⁻¹ = [[1, -0.5], [-0.5, 2]] / 1.75.
  const double d = 1.75;
  const std::vector<double> sinv = {1 / d, -0.5 / d, -0.5 / d, 2 / d};
  const double sigma[2][2] = {{2, 0.5}, {0.5, 1}};
  const double xtx_inv[2][2] = {{1.1, -0.3}, {-0.3, 0.1}};
  double xty[2][2] = {};  // [regressor][equation]
  for (std::size_t t = 0; t < kX.size(); ++t)
    for (int e = 0; e < 2; ++e) {
      const double y = e == 0 ? kY[t] : kY2[t];
      xty[0][e] += y, xty[1][e] += kX[t] * y;
    }
  std::vector<double> mean(4);
  std::vector<std::vector<double>> cov(4, std::vector<double>(4));
  for (int e = 0; e < 2; ++e)
    for (int j = 0; j < 2; ++j) {
      mean[e * 2 + j] = xtx_inv[j][0] * xty[0][e] + xtx_inv[j][1] * xty[1][e];
      for (int f = 0; f < 2; ++f)
        for (int l = 0; l < 2; ++l) cov[e * 2 + j][f * 2 + l] = sigma[e][f] * xtx_inv[j][l];
    }
  const std::vector<double> zero(16, 0.0);
  auto draws = Draw(456, [&] { Sym(4, c), Sym(2, sinv), Sym(4, zero), Rect(2, 2, {0, 0, 0, 0}); });
  // The result is k x m, column e = equation e; reorder the row-wise values to vec order.
  for (auto& v : draws) v = {v[0], v[2], v[1], v[3]};
  ExpectMoments(draws, mean, cov);
  Sym(4, c), Sym(2, sinv), Sym(3, std::vector<double>(9, 0.0)), Rect(2, 2, {0, 0, 0, 0});
  EXPECT_EQ(ErrorOfKey(456), 602);
}

TEST_F(RandomMvBodyTest, KroneckerDraw) {
  // F1 (m = 2) and F2 (n = 2): cov(vec R) = (F1F1') ⊗ (F2F2').
  const std::vector<double> f1 = {1, 0, 0.5, 1}, f2 = {2, 0, -1, 1};
  const double a[2][2] = {{1, 0.5}, {0.5, 1.25}}, b[2][2] = {{4, -2}, {-2, 2}};
  auto draws = Draw(455, [&] { Rect(2, 2, f1), Rect(2, 2, f2); });
  for (auto& v : draws) v = {v[0], v[2], v[1], v[3]};
  std::vector<std::vector<double>> cov(4, std::vector<double>(4));
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k)
        for (int l = 0; l < 2; ++l) cov[i * 2 + k][j * 2 + l] = a[i][j] * b[k][l];
  ExpectMoments(draws, {0, 0, 0, 0}, cov);
  Rect(2, 3, {1, 0, 0, 0, 1, 0}), Rect(2, 2, f2);
  EXPECT_EQ(ErrorOfKey(455), 603);
}

TEST_F(RandomMvBodyTest, WishartDrawsAndKernels) {
  // Identity scale: E W = r I; the kernel is (r - n - 1)/2 · log|W| - tr(W)/2.
  const auto w = Draw(442, [&] { Int(2), Real(6); }, 5000);
  const Moments m = MomentsOf(w);
  EXPECT_NEAR(m.mean[0], 6, 4 * std::sqrt(12.0 / 5000));
  EXPECT_NEAR(m.mean[1], 0, 4 * std::sqrt(6.0 / 5000));
  Int(2), Real(6);
  const Result one = ArrayOf(442);
  const double det = one.At(0, 0) * one.At(1, 1) - one.At(0, 1) * one.At(1, 0);
  EXPECT_NEAR(numerics::DrawLogKernel, 1.5 * std::log(det) - (one.At(0, 0) + one.At(1, 1)) / 2, 1e-9);
  ResetEvalStack();
  // Scale F F' = [[4, 2], [2, 2]]: E W = r F F', E W⁻¹ = (F F')⁻¹/(r - n - 1).
  const std::vector<double> f = {2, 0, 1, 1};
  const auto wf = Draw(443, [&] { Rect(2, 2, f), Real(7); }, 5000);
  const Moments mf = MomentsOf(wf);
  EXPECT_NEAR(mf.mean[0], 28, 4 * std::sqrt(7 * 2 * 16.0 / 5000));
  EXPECT_NEAR(mf.mean[1], 14, 4 * std::sqrt(7 * (16.0 + 4.0) / 5000));
  const auto wi = Draw(444, [&] { Rect(2, 2, f), Real(7); }, 5000);
  const Moments mi = MomentsOf(wi);
  // (F F')⁻¹ = [[0.5, -0.5], [-0.5, 1]]; divided by 4.
  EXPECT_NEAR(mi.mean[0], 0.125, 0.02);
  EXPECT_NEAR(mi.mean[1], -0.125, 0.02);
  EXPECT_NEAR(mi.mean[3], 0.25, 0.04);
  // The inverse-Wishart kernel is (n + r + 1)/2 · log|FWF'| - tr(W)/2 for the drawn W.
  numerics::ResetRandomGenerator(5);
  Int(2), Real(7);
  const Result w0 = ArrayOf(442);
  ResetEvalStack();
  numerics::ResetRandomGenerator(5);
  Rect(2, 2, f), Real(7);
  const Result inv = ArrayOf(444);
  const double det_inv = inv.At(0, 0) * inv.At(1, 1) - inv.At(0, 1) * inv.At(1, 0);
  EXPECT_NEAR(numerics::DrawLogKernel, 5 * -std::log(det_inv) - (w0.At(0, 0) + w0.At(1, 1)) / 2, 1e-8);
  ResetEvalStack();
  Int(3), Real(3);
  EXPECT_EQ(ErrorOfKey(442), 1505);
  Int(0), Real(5);
  EXPECT_EQ(ErrorOfKey(442), 608);
  Rect(2, 2, {1, 1, 1, 1}), Real(7);  // a singular scale factor
  EXPECT_EQ(ErrorOfKey(444), 1509);
  Rect(2, 3, {1, 0, 0, 0, 1, 0}), Real(7);
  EXPECT_EQ(ErrorOfKey(443), 603);
}

TEST_F(RandomMvBodyTest, GridDraws) {
  std::vector<double> flat, ramp;
  for (int k = 0; k < kDraws; ++k) {
    Vec({1, 2, 4}), Vec({0.5, 0.5, 0.5});
    flat.push_back(RealOf(451));
    EXPECT_NEAR(numerics::DrawLogKernel, std::log(0.5), 1e-12);
    Vec({0, 0.5, 1}), Vec({0, 1, 2});  // density 2x on [0, 1]
    ramp.push_back(RealOf(451));
    EXPECT_NEAR(numerics::DrawLogKernel, std::log(2 * ramp.back()), 1e-9);
  }
  auto mean = [](const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x / v.size();
    return s;
  };
  EXPECT_NEAR(mean(flat), 2.5, 4 * std::sqrt(9.0 / 12 / kDraws));
  EXPECT_NEAR(mean(ramp), 2.0 / 3, 4 * std::sqrt(1.0 / 18 / kDraws));
  for (double x : flat) ASSERT_TRUE(x >= 1 && x <= 4);
  // The share below 0.5 of the ramp is 1/4.
  double below = 0;
  for (double x : ramp) below += x < 0.5 ? 1.0 / kDraws : 0.0;
  EXPECT_NEAR(below, 0.25, 4 * std::sqrt(0.25 * 0.75 / kDraws));
  Vec({1, 2, 3}), Vec({1, 1});
  EXPECT_EQ(ErrorOfKey(451), 602);
  Vec({1, 2, 3}), Vec({0, 0, 0});  // no area
  EXPECT_EQ(ErrorOfKey(451), 608);
  Vec({1}), Vec({1});  // no interval
  EXPECT_EQ(ErrorOfKey(451), 608);
}

TEST_F(RandomMvBodyTest, SameSeedSameDraws) {
  auto run = [&] {
    numerics::ResetRandomGenerator(77);
    std::vector<double> all;
    for (int k = 0; k < 3; ++k) {
      Rect(2, 2, {1, 0, 0.3, 1});
      for (double x : ArrayOf(439).values) all.push_back(x);
      ResetEvalStack();
      Sym(2, {2, 1, 1, 3}), Vec({1, 2});
      for (double x : ArrayOf(454).values) all.push_back(x);
      ResetEvalStack();
    }
    return all;
  };
  const auto a = run(), b = run();
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace quob::interp::testing_support

// Coordinate descent against the ridge closed form (numpy, seeded normal design of 30
// rows: rng = default_rng(7), X normal 30 x 3, y = X(1, -2, 0.5) + noise), the lasso
// optimality conditions and soft-thresholding on an orthonormal design.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "estimation/optimise/coordinate_descent.h"

namespace quob::estimation {
namespace {

const std::vector<double> kPacked = {18.865357844570642, -0.09435134083640047, 25.19002984409559,
                                     1.6594027876720892, 0.208872473141673,    24.756914793270564};
const std::vector<double> kXy = {22.153964427329107, -53.03050056911168, 22.242182303884338};

struct Problem {
  std::vector<double> xy = kXy, beta = std::vector<double>(3, 0.0), ones = std::vector<double>(3);
  CoordinateDescentState s;
  Problem(const std::vector<double>& packed, int penalty, double lambda, const double* weights, int limit = 1000) {
    s.cross_products = packed.data();
    s.xy = xy.data();
    s.coefficients = beta.data();
    s.k = 3;
    s.lambda = lambda;
    s.penalty = penalty;
    s.penalty_weights = weights;
    s.sweep_limit = limit;
    s.tolerance = 1e-12;
  }
  double Cross(int i, int j, const std::vector<double>& p) const {
    return i >= j ? p[static_cast<std::size_t>(i * (i + 1) / 2 + j)] : p[static_cast<std::size_t>(j * (j + 1) / 2 + i)];
  }
};

TEST(CoordinateDescent, RidgeEqualsClosedForm) {
  const double w[] = {1.0, 2.0, 0.5};
  Problem r(kPacked, 2, 3.0, w);
  CoordinateDescent(r.s, r.ones.data());
  const double expected[] = {0.9446348513978137, -1.4281547433805093, 0.822245849072846};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.beta[static_cast<std::size_t>(i)], expected[i], 1e-10);
  EXPECT_NEAR(r.s.largest_cross_product, 53.03050056911168, 1e-12);
}

TEST(CoordinateDescent, LassoMeetsOptimalityConditions) {
  // |g_i| <= lambda w_i / 2, with equality and the sign of b_i where b_i is not 0.
  const double w[] = {1.0, 0.5, 3.0};
  for (double lambda : {5.0, 20.0, 40.0}) {
    SCOPED_TRACE(lambda);
    Problem r(kPacked, 1, lambda, w);
    CoordinateDescent(r.s, r.ones.data());
    int zeros = 0;
    for (int i = 0; i < 3; ++i) {
      double g = kXy[static_cast<std::size_t>(i)];
      for (int j = 0; j < 3; ++j) g -= r.Cross(i, j, kPacked) * r.beta[static_cast<std::size_t>(j)];
      const double bound = 0.5 * lambda * w[i], b = r.beta[static_cast<std::size_t>(i)];
      if (b == 0.0) {
        ++zeros;
        EXPECT_LE(std::fabs(g), bound + 1e-7);
      } else {
        EXPECT_NEAR(g, std::copysign(bound, b), 1e-7);
      }
      EXPECT_NEAR(r.s.gradient[i], g, 1e-9);  // the stored gradient is the final one
    }
    if (lambda == 40.0) {
      EXPECT_GE(zeros, 1);
    }
  }
}

TEST(CoordinateDescent, OrthonormalDesignSoftThresholds) {
  const std::vector<double> identity = {1.0, 0.0, 1.0, 0.0, 0.0, 1.0};
  const double w[] = {1.0, 1.0, 2.0};
  Problem r(identity, 1, 30.0, w);
  CoordinateDescent(r.s, r.ones.data());
  for (int i = 0; i < 3; ++i) {
    const double v = kXy[static_cast<std::size_t>(i)], t = 15.0 * w[i];
    EXPECT_NEAR(r.beta[static_cast<std::size_t>(i)], std::fabs(v) > t ? std::copysign(std::fabs(v) - t, v) : 0.0, 1e-12);
  }
}

TEST(CoordinateDescent, SweepLimitsAndSkippedCoefficients) {
  // A penalty above every |X'y_i|: one sweep, delta 0, all zero.
  Problem big(kPacked, 1, 200.0, nullptr);
  CoordinateDescent(big.s, big.ones.data());
  EXPECT_EQ(big.s.sweeps, 1);
  EXPECT_EQ(big.s.delta, 0.0);
  for (double b : big.beta) EXPECT_EQ(b, 0.0);
  // A limit of one sweep ends after one sweep.
  Problem one(kPacked, 2, 0.0, nullptr, 1);
  CoordinateDescent(one.s, one.ones.data());
  EXPECT_EQ(one.s.sweeps, 1);
  EXPECT_GT(one.s.delta, 0.0);
  // A diagonal below the tolerance, and the fixed coefficient, keep their start values.
  std::vector<double> packed = kPacked;
  packed[2] = 1e-14;
  Problem skip(packed, 2, 0.0, nullptr);
  skip.beta = {0.0, 7.0, 3.0};
  skip.s.fixed = 3;
  CoordinateDescent(skip.s, skip.ones.data());
  EXPECT_EQ(skip.beta[1], 7.0);
  EXPECT_EQ(skip.beta[2], 3.0);
}

}  // namespace
}  // namespace quob::estimation

// QZ decomposition, stable-subspace reordering and the ergodic variance
// against scipy, and the hand-computed cases.
#include <cmath>
#include <vector>

#include "numerics/ergodic_variance.h"
#include "numerics/qz.h"
#include "numerics/tests/numerics_test_support.h"

namespace quob::numerics {
namespace {

using testing::kEps;
using Vec = std::vector<double>;

// B'B is compared instead of B because an orthonormal basis of a subspace is fixed only up to
// rotation and sign, while the projector onto it is unique.
TEST(QZ, CountsStableRootsAndSpansTheStableSubspace) {
  const auto fx = testing::LoadFixture("qz_lyapunov.txt");
  const auto& a = fx.at("qz_a");
  const std::int64_t n = 5;
  QZWorkspace ws;
  QZWorkspaceAlloc(n, 1, &ws);
  // The count must be asserted first: b below has room for just two rows of length n, and
  // QZReorder takes no matrix, so it depends on what this call left in ws.
  ASSERT_EQ(QZDecompose(a.v.data(), n, &ws), 2);
  Vec b(2 * n);
  ASSERT_EQ(QZReorder(b.data(), n, &ws), 0);
  const Vec projector = testing::Product(testing::Transpose(b, 2, n), b, n, 2, n);  // B'B
  EXPECT_LT(testing::MaxDiff(projector, fx.at("qz_stable_projector").v), 1e4 * kEps);
}

TEST(QZ, DiagonalCases) {
  // The roots are 0.5, 1 and 2, and the expected count of 1 shows that a root exactly on the unit
  // circle is not stable.
  const Vec a = {0.5, 0, 0, 0, 1.0, 0, 0, 0, 2.0};
  QZWorkspace ws;
  QZWorkspaceAlloc(3, 1, &ws);
  ASSERT_EQ(QZDecompose(a.data(), 3, &ws), 1);
  Vec b(3, 0.0);
  ASSERT_EQ(QZReorder(b.data(), 3, &ws), 0);
  // The basis row may come out as +e1 or -e1, so only its magnitude is fixed.
  EXPECT_NEAR(std::fabs(b[0]), 1, 8 * kEps);
  EXPECT_NEAR(b[1], 0, 8 * kEps);
  EXPECT_NEAR(b[2], 0, 8 * kEps);

  const Vec stable = {0.5, 0, 0, 0.25};
  QZWorkspaceAlloc(2, 1, &ws);
  ASSERT_EQ(QZDecompose(stable.data(), 2, &ws), 2);
  // Filling with 9 proves that all four entries are written; with every root stable the result
  // must be exactly the identity, not merely some orthonormal basis.
  Vec identity(4, 9.0);
  QZReorder(identity.data(), 2, &ws);
  EXPECT_EQ(identity, (Vec{1, 0, 0, 1}));
  const Vec explosive = {2, 0, 0, 3};
  ASSERT_EQ(QZDecompose(explosive.data(), 2, &ws), 0);
  // With no stable root there are no rows to return, so the buffer must keep its 9s.
  Vec untouched(4, 9.0);
  QZReorder(untouched.data(), 2, &ws);
  EXPECT_EQ(untouched, Vec(4, 9.0));
  const Vec near_unit = {0.9999995};  // not stable here, stationary for the variance
  QZWorkspaceAlloc(1, 1, &ws);
  EXPECT_EQ(QZDecompose(near_unit.data(), 1, &ws), 0);
  const double one = 1.0;
  double v = 0;
  // The root lies 5e-7 below one: QZDecompose does not count it as stable, yet the 0 returned here
  // means it is not counted as non-stationary either. The two cut-offs differ.
  EXPECT_EQ(ErgodicVariance(near_unit.data(), &one, nullptr, nullptr, 1, 1, &v, nullptr, nullptr, &ws), 0);
}

TEST(ErgodicVariance, StationarySystemMatchesScipy) {
  const auto fx = testing::LoadFixture("qz_lyapunov.txt");
  const std::int64_t n = 5, k = 3;
  QZWorkspace ws;
  QZWorkspaceAlloc(n, k, &ws);
  Vec v(n * (n + 1) / 2), vd(n * (n + 1) / 2), mu(n);
  ASSERT_EQ(ErgodicVariance(fx.at("lyap_a").v.data(), fx.at("lyap_sigma").v.data(), fx.at("lyap_f").v.data(),
                            fx.at("lyap_c").v.data(), n, k, v.data(), vd.data(), mu.data(), &ws),
            0);
  // The fixture holds the full matrix and v only the packed lower triangle, 15 values for n = 5,
  // hence the symmetric Unpack. The tolerance scales with the largest expected element.
  const Vec& want = fx.at("lyap_v").v;
  EXPECT_LT(testing::MaxDiff(testing::Unpack(v, n, true), want), 1e3 * kEps * testing::MaxAbs(want));
  // Exact zeros are required, since a stationary system has no diffuse part.
  EXPECT_EQ(vd, Vec(vd.size(), 0.0));
  EXPECT_LT(testing::MaxDiff(mu, fx.at("lyap_mu").v), 1e3 * kEps * testing::MaxAbs(fx.at("lyap_mu").v));
}

TEST(ErgodicVariance, UnitAndExplosiveRootsMatchScipy) {
  const auto fx = testing::LoadFixture("qz_lyapunov.txt");
  const std::int64_t n = 6;
  QZWorkspace ws;
  // Without a loading matrix the shock covariance is itself n x n, so k equals n.
  QZWorkspaceAlloc(n, n, &ws);
  Vec v(n * (n + 1) / 2), vd(n * (n + 1) / 2);
  const auto count = ErgodicVariance(fx.at("unit_a").v.data(), fx.at("unit_sigma").v.data(), nullptr, nullptr,
                                     n, n, v.data(), vd.data(), nullptr, &ws);
  EXPECT_EQ(count, static_cast<std::int64_t>(fx.at("unit_count").v[0]));
  const Vec& want = fx.at("unit_v").v;
  EXPECT_LT(testing::MaxDiff(testing::Unpack(v, n, true), want), 1e5 * kEps * testing::MaxAbs(want));
  EXPECT_LT(testing::MaxDiff(testing::Unpack(vd, n, true), fx.at("unit_vd").v), 1e4 * kEps);
}

TEST(ErgodicVariance, ClosedForms) {
  QZWorkspace ws;
  QZWorkspaceAlloc(1, 1, &ws);
  const double a = 0.5, sigma = 1.0, c = 1.0;
  double v = 0, mu = 0;
  EXPECT_EQ(ErgodicVariance(&a, &sigma, nullptr, &c, 1, 1, &v, nullptr, &mu, &ws), 0);
  // For x' = 1 + 0.5x + e with unit variance, v = 1/(1 - 0.25) = 4/3 and the mean is 1/(1 - 0.5) =
  // 2.
  EXPECT_NEAR(v, 4.0 / 3.0, 4 * kEps);
  EXPECT_NEAR(mu, 2.0, 4 * kEps);

  QZWorkspaceAlloc(2, 2, &ws);
  // The first state is a random walk and the second the scalar case above. The random walk reports
  // zero in v2 and mu2, and its variance shows up in vd2 instead. The covariance is packed, so {1,
  // 0, 1} is the 2 x 2 identity.
  const Vec a2 = {1, 0, 0, 0.5}, identity = {1, 0, 1}, c2 = {1, 1};
  Vec v2(3), vd2(3), mu2(2);
  EXPECT_EQ(ErgodicVariance(a2.data(), identity.data(), nullptr, c2.data(), 2, 2, v2.data(), vd2.data(),
                            mu2.data(), &ws),
            1);
  EXPECT_NEAR(v2[0], 0, 8 * kEps);
  EXPECT_NEAR(v2[1], 0, 8 * kEps);
  EXPECT_NEAR(v2[2], 4.0 / 3.0, 8 * kEps);
  EXPECT_NEAR(vd2[0], 1, 8 * kEps);
  EXPECT_NEAR(vd2[2], 0, 8 * kEps);
  EXPECT_NEAR(mu2[0], 0, 8 * kEps);
  EXPECT_NEAR(mu2[1], 2, 8 * kEps);

  const Vec all_unit = {1, 0, 0, -1.5};
  // Prefilled with 5 to prove that zeros are written even when no root is stationary. The root
  // -1.5 counts by its modulus.
  Vec v3(3, 5.0), mu3(2, 5.0);
  EXPECT_EQ(ErgodicVariance(all_unit.data(), identity.data(), nullptr, c2.data(), 2, 2, v3.data(), nullptr,
                            mu3.data(), &ws),
            2);
  EXPECT_EQ(v3, Vec(3, 0.0));
  EXPECT_EQ(mu3, Vec(2, 0.0));
}

}  // namespace
}  // namespace quob::numerics

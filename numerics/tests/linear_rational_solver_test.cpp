// The rational-expectations solver's span tests, its rank cut and its refusals.
#include <cmath>
#include <vector>

#include "numerics/linear_rational_solver.h"
#include "numerics/tests/numerics_test_support.h"
#include "runtime/missing_value.h"

namespace quob::numerics {
namespace {

using Vec = std::vector<double>;

TEST(ExpectationalErrorMap, CutsAZeroSingularValueInsteadOfInvertingIt) {
  // P = [1 1; 1 1] has rank one; R = [2 2] lies in its row space and R pinv(P) = [1 1].
  const Vec p = {1, 1, 1, 1}, r = {2, 2};
  Vec phi(2, -7.0);
  EXPECT_EQ(ExpectationalErrorMap(p.data(), r.data(), phi.data(), 2, 1, 2), 1);
  EXPECT_NEAR(phi[0], 1.0, 1e-14);
  EXPECT_NEAR(phi[1], 1.0, 1e-14);
  // A row outside the row space is not a unique split.
  const Vec outside = {1, -1};
  EXPECT_EQ(ExpectationalErrorMap(p.data(), outside.data(), phi.data(), 2, 1, 2), 0);
}

TEST(ColumnsInSpanOf, TellsOffsetShocksFromOnesThatCannotBeOffset) {
  const Vec p = {1, 1, 1, 1};  // column space: multiples of (1, 1)
  const Vec inside = {3, 3}, outside = {1, 0};
  EXPECT_EQ(ColumnsInSpanOf(p.data(), 2, 2, inside.data(), 1), 1);
  EXPECT_EQ(ColumnsInSpanOf(p.data(), 2, 2, outside.data(), 1), 0);
  // Without expectational errors only zero shocks are offset.
  const Vec zero = {0, 0};
  EXPECT_EQ(ColumnsInSpanOf(nullptr, 2, 0, zero.data(), 1), 1);
  EXPECT_EQ(ColumnsInSpanOf(nullptr, 2, 0, outside.data(), 1), 0);
}

struct Solved {
  SolveResult result;
  Vec a, f, z, roots;
};

Solved Solve(const Vec& g0, const Vec& g1, const Vec& psi, const Vec& pi, std::int64_t n, std::int64_t k,
             std::int64_t m, double cut = 1.0) {
  Solved s{kSolveSolved, Vec(n * n), Vec(n * k), Vec(n), Vec(n)};
  const Vec c(n, 1.0);
  SolverStatus status;
  s.result = SolveLinearModelQZ(g0.data(), g1.data(), c.data(), n, psi.data(), k, pi.data(), m, cut, s.a.data(),
                                s.f.data(), s.z.data(), nullptr, s.roots.data(), &status);
  return s;
}

TEST(SolveLinearModelQZ, BackwardModelsAndTheCutOff) {
  // y = diag(0.5, 2) y(-1) + 1 + e with G0 = I: stable only with the cut-off missing.
  const Vec g0 = {1, 0, 0, 1}, g1 = {0.5, 0, 0, 2}, psi = {1, 0, 0, 1};
  const Solved all = Solve(g0, g1, psi, {}, 2, 2, 0, runtime::MissingValue());
  ASSERT_EQ(all.result, kSolveSolved);
  EXPECT_NEAR(all.a[3], 2.0, 1e-14);
  EXPECT_NEAR(all.z[1], 1.0, 1e-14);
  // With the default cut-off the explosive root cannot be held by any expectational error.
  EXPECT_EQ(Solve(g0, g1, psi, {}, 2, 2, 0).result, kSolveNotUnique);
  // A unit root counts as stable.
  const Vec unit = {0.5, 0, 0, 1};
  EXPECT_EQ(Solve(g0, unit, psi, {}, 2, 2, 0).result, kSolveSolved);
}

TEST(SolveLinearModelQZ, EveryRootStableWithExpectationalErrorsIsNotUnique) {
  // Both roots inside the unit circle, but an expectational error enters: indeterminate.
  const Vec g0 = {1, 0, 0, 1}, g1 = {0.5, 0, 0, 0.4}, psi = {1, 0}, pi = {0, 1};
  EXPECT_EQ(Solve(g0, g1, psi, pi, 2, 1, 1).result, kSolveNotUnique);
}

TEST(SolveLinearModelQZ, InfiniteRootIsMissingAndUnstable) {
  // G0 singular: the second root is infinite and takes the expectational error.
  const Vec g0 = {1, 0, 0, 0}, g1 = {0.5, 0, 0, 1}, psi = {1, 0}, pi = {0, 1};
  const Solved s = Solve(g0, g1, psi, pi, 2, 1, 1);
  ASSERT_EQ(s.result, kSolveSolved);
  int missing = 0;
  for (double r : s.roots) missing += runtime::IsValidValue(r) ? 0 : 1;
  EXPECT_EQ(missing, 1);
  EXPECT_NEAR(s.a[0], 0.5, 1e-14);
}

}  // namespace
}  // namespace quob::numerics

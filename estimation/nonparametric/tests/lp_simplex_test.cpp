// The kept, updated inverse of programs over 32 rows reaches what factoring the basis
// afresh at every iteration reaches: the same status, and the minimum, point and
// multipliers within 1e-9 (relative to the largest magnitude; the updates round
// differently in the last digits). At 32 rows and below both are the same method.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "estimation/nonparametric/linear_programming.h"

namespace quob::estimation {
namespace {

constexpr double kTolerance = 1e-9;

struct Program {
  std::vector<double> a, b, c;
  ProgramRows rows;
};

// m rows, n variables: uniform dense rows (kind 0), small integers with a feasible
// integer point, so that pivots tie and vertices are degenerate (kind 1).
Program Make(std::mt19937_64& gen, std::int64_t m, std::int64_t n, int kind, std::int64_t equalities,
             std::int64_t greater, std::int64_t non_negative) {
  Program p;
  p.a.resize(static_cast<std::size_t>(m * n));
  p.b.resize(static_cast<std::size_t>(m));
  p.c.resize(static_cast<std::size_t>(n));
  std::uniform_real_distribution<double> u(0.1, 1.0);
  std::uniform_int_distribution<int> small(0, 2), bit(0, 1), cost(1, 3);
  for (double& v : p.a) v = kind == 0 ? u(gen) : small(gen);
  std::vector<double> x0(static_cast<std::size_t>(n));
  for (double& v : x0) v = bit(gen);
  for (std::int64_t i = 0; i < m; ++i) {
    double s = 0.0;
    for (std::int64_t j = 0; j < n; ++j) s += p.a[static_cast<std::size_t>(i + j * m)] * x0[static_cast<std::size_t>(j)];
    p.b[static_cast<std::size_t>(i)] = kind == 0 ? 50.0 + 50.0 * u(gen) : s;
  }
  for (double& v : p.c) v = kind == 0 ? -0.5 - u(gen) : cost(gen);
  p.rows = {p.a.data(), p.b.data(), n, m, equalities, greater, non_negative};
  return p;
}

void ExpectSame(const Program& p, std::int64_t limit, bool feasible_only = false) {
  const auto n = static_cast<std::size_t>(p.rows.n), m = static_cast<std::size_t>(p.rows.m);
  std::vector<double> x(n), xr(n), y(m), yr(m);
  double f = 0.0, fr = 0.0;
  const int status = LPSimplex(x.data(), p.c.data(), p.rows, limit, feasible_only, 1e-10, &f, y.data());
  const int reference = LPSimplexFactoringEach(xr.data(), p.c.data(), p.rows, limit, feasible_only, 1e-10, &fr, yr.data());
  ASSERT_EQ(status, reference);
  if (status != kProgramSolved || feasible_only) return;
  EXPECT_NEAR(f, fr, kTolerance * std::max(1.0, std::fabs(fr)));
  double scale = 1.0;
  for (double v : xr) scale = std::max(scale, std::fabs(v));
  for (std::size_t j = 0; j < n; ++j) ASSERT_NEAR(x[j], xr[j], kTolerance * scale) << "x " << j;
  scale = 1.0;
  for (double v : yr) scale = std::max(scale, std::fabs(v));
  for (std::size_t i = 0; i < m; ++i) ASSERT_NEAR(y[i], yr[i], kTolerance * scale) << "multiplier " << i;
}

TEST(LPSimplex, KeptInverseReachesTheRefactoredSolution) {
  std::mt19937_64 gen(400);
  struct Case {
    const char* name;
    std::int64_t m, n;
    int kind;
    std::int64_t equalities, greater, non_negative;
  };
  const Case cases[] = {
      {"dense, at the limit", 32, 70, 0, 0, 0, 70},
      {"dense, above the limit", 33, 70, 0, 0, 0, 70},
      {"dense, 120 x 240 (several refreshes)", 120, 240, 0, 0, 0, 240},
      {"integer, equalities and >= rows", 48, 80, 1, 12, 20, 80},
      {"integer, equalities only", 40, 90, 1, 40, 0, 90},
      {"dense, free variables", 60, 100, 0, 0, 0, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Program p = Make(gen, c.m, c.n, c.kind, c.equalities, c.greater, c.non_negative);
    ExpectSame(p, 10000);
    ExpectSame(p, 10000, true);
  }
}

TEST(LPSimplex, KeptInverseKeepsStatuses) {
  std::mt19937_64 gen(401);
  // The iteration limit.
  ExpectSame(Make(gen, 80, 160, 0, 0, 0, 160), 5);
  // Unbounded: a variable that only lowers the cost and no row holds it.
  Program p = Make(gen, 50, 60, 0, 0, 0, 60);
  for (std::int64_t i = 0; i < 50; ++i) p.a[static_cast<std::size_t>(i + 59 * 50)] = -1.0;
  ExpectSame(p, 10000);
  // Infeasible: two equalities on the same row with different right-hand sides.
  Program q = Make(gen, 50, 80, 1, 10, 0, 80);
  for (std::int64_t j = 0; j < 80; ++j) q.a[static_cast<std::size_t>(1 + j * 50)] = q.a[static_cast<std::size_t>(j * 50)];
  q.b[1] = q.b[0] + 1.0;
  ExpectSame(q, 10000);
}

}  // namespace
}  // namespace quob::estimation

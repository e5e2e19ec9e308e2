// Systems covariance engines: Kronecker products against their element formulas, the block
// form against W ⊗ A, the structured GMM weight against its expanded form, a one-equation
// system against the single-equation engines, the clustered form leaving no skip test
// behind, and the SUR normal equations with a shared coefficient against the stacked
// design built by hand.
#include "estimation/covariance/system_covariance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "estimation/covariance/kronecker_products.h"
#include "estimation/covariance/sur_system.h"
#include "numerics/packed_kernels.h"

namespace quob::estimation {
namespace {

using numerics::PackedIndex;
using numerics::SymmetricAt;

// Deterministic values in (-1, 1).
double Value(int i) { return std::sin(1.7 * i + 0.3) * 0.9; }

// Packed lower triangle of order n from consecutive seeds. The values are at most 0.9 in size, so
// an addition of 2.0 keeps the diagonal at 1.1 or more.
std::vector<double> PackedOf(std::int64_t n, int seed, double diagonal) {
  std::vector<double> p(static_cast<std::size_t>(n * (n + 1) / 2));
  // The seed moves on once per stored element, so order 3 uses six consecutive seeds.
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) p[static_cast<std::size_t>(PackedIndex(i, j))] = Value(seed++) + (i == j ? diagonal : 0.0);
  return p;
}

TEST(KroneckerProducts, ElementFormulas) {
  const std::int64_t g = 3, k = 2, n = g * k;
  const std::vector<double> a = PackedOf(g, 1, 2.0), b = PackedOf(k, 20, 2.0);
  // Both matrices are full, stored by columns and not symmetric, so a mix-up of rows and columns
  // in the added product would show.
  std::vector<double> q(static_cast<std::size_t>(g * g)), x(static_cast<std::size_t>(k * k));
  for (std::size_t i = 0; i < q.size(); ++i) q[i] = Value(40 + static_cast<int>(i));
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = Value(60 + static_cast<int>(i));
  // The vector added starts at zero because AddSymKronecker adds to what is there.
  std::vector<double> kron(static_cast<std::size_t>(n * (n + 1) / 2)), added(kron.size(), 0.0);
  KroneckerPacked(a.data(), g, b.data(), k, kron.data());
  AddSymKronecker(added.data(), q.data(), x.data(), g, k);
  for (std::int64_t i = 0; i < g; ++i)
    for (std::int64_t p = 0; p < k; ++p)
      for (std::int64_t j = 0; j < g; ++j)
        for (std::int64_t r = 0; r < k; ++r) {
          // The pair (i, p) becomes row i * k + p: with k = 2, i = 2 and p = 1 give row 5, the
          // last of six.
          const std::int64_t row = i * k + p, col = j * k + r;
          // Only the lower triangle is stored; a column beyond the row has no element of its own.
          if (col > row) continue;
          const auto at = static_cast<std::size_t>(PackedIndex(row, col));
          EXPECT_DOUBLE_EQ(kron[at], SymmetricAt(a.data(), i, j) * SymmetricAt(b.data(), p, r));
          // The second term is the transpose of the first, which makes the sum symmetric and fit
          // for packed storage although neither q nor x is symmetric.
          EXPECT_DOUBLE_EQ(added[at], q[static_cast<std::size_t>(i + j * g)] * x[static_cast<std::size_t>(p + r * k)] +
                                          q[static_cast<std::size_t>(j + i * g)] * x[static_cast<std::size_t>(r + p * k)]);
        }
  // The quadratic form sum_ij C_ij q_i.r_j of a symmetric C.
  std::vector<double> v(static_cast<std::size_t>(n)), w(v.size());
  // Each vector is g segments of length k, and segment i starts at i * k.
  for (std::int64_t e = 0; e < n; ++e) v[static_cast<std::size_t>(e)] = Value(80 + static_cast<int>(e)), w[static_cast<std::size_t>(e)] = Value(90 + static_cast<int>(e));
  double direct = 0.0;
  for (std::int64_t i = 0; i < g; ++i)
    for (std::int64_t j = 0; j < g; ++j)
      for (std::int64_t p = 0; p < k; ++p) direct += SymmetricAt(a.data(), i, j) * v[static_cast<std::size_t>(i * k + p)] * w[static_cast<std::size_t>(j * k + p)];
  // The direct sum is the form with C ⊗ I, written out element by element.
  EXPECT_NEAR(SystemQuadraticForm(a.data(), v.data(), w.data(), g, k), direct, 1e-14);
}

// With every pair selected, the block form must equal the Kronecker product of the inverse of
// sigma and the block, element by element.
TEST(SystemCovarianceBlocks, AllPairsGiveWKroneckerA) {
  const std::int64_t g = 3, k = 4, n = g * k;
  SystemCovariance s;
  SystemCovariance::Allocate(s, g, k);
  s.sigma_inverse = PackedOf(g, 5, 3.0);
  s.block = PackedOf(k, 30, 3.0);
  // The context is passed without Init, so in this test the factors of the product come from s
  // alone.
  CovarianceContext c;
  std::vector<double> expected(static_cast<std::size_t>(n * (n + 1) / 2)), middle(expected.size());
  KroneckerPacked(s.sigma_inverse.data(), g, s.block.data(), k, expected.data());
  const std::vector<double> every(static_cast<std::size_t>(n), 1.0);
  // A null selection stands for every pair, and a vector of ones must give the same count and the
  // same matrix.
  for (const double* selection : {static_cast<const double*>(nullptr), every.data()}) {
    s.selection = selection;
    // The count is the order of the matrix written next, so it is asserted before the buffer of n
    // (n + 1) / 2 elements is filled.
    ASSERT_EQ(SystemCovariance::SelectedPairs(s), n);
    SystemCovarianceBlocks(middle.data(), s, c);
    for (std::size_t i = 0; i < middle.size(); ++i) EXPECT_DOUBLE_EQ(middle[i], expected[i]);
  }
  // Dropping pairs keeps the rows and columns of the others, in order.
  std::vector<double> some(every);
  // With k = 4, positions 1, 6 and 11 are the pairs (0,1), (1,2) and (2,3), so each equation loses
  // a different one.
  some[1] = some[6] = some[11] = 0.0;
  s.selection = some.data();
  const std::int64_t kept = SystemCovariance::SelectedPairs(s);
  ASSERT_EQ(kept, n - 3);
  // The output shrinks with the selection: nine kept pairs need 45 packed elements instead of 78.
  std::vector<double> sub(static_cast<std::size_t>(kept * (kept + 1) / 2));
  SystemCovarianceBlocks(sub.data(), s, c);
  // Position in the full product of each kept pair: 0, 2, 3, 4, 5, 7, 8, 9, 10.
  std::vector<std::int64_t> index;
  for (std::int64_t e = 0; e < n; ++e)
    if (some[static_cast<std::size_t>(e)] != 0.0) index.push_back(e);
  for (std::int64_t r = 0; r < kept; ++r)
    for (std::int64_t q = 0; q <= r; ++q)
      EXPECT_DOUBLE_EQ(sub[static_cast<std::size_t>(PackedIndex(r, q))],
                       SymmetricAt(expected.data(), index[static_cast<std::size_t>(r)], index[static_cast<std::size_t>(q)]));
}

// The same weight is applied once through its two small factors and once as the expanded matrix of
// order g * k. The normal equations and the objective must agree up to rounding.
TEST(SystemGMM, StructuredWeightEqualsItsExpandedForm) {
  const std::int64_t g = 2, k = 3, n = g * k, p = 2;
  SystemCovariance s;
  SystemCovariance::Allocate(s, g, k);
  s.sigma_inverse = PackedOf(g, 7, 2.0);
  s.block = PackedOf(k, 17, 2.5);
  CovarianceContext c;
  // Moments and Z'X are filled by hand below, so no row is fetched and an empty row source is
  // enough for sizing the context.
  ColumnRows none;
  CovarianceContext::Init(c, n, p, none.source);
  for (std::int64_t e = 0; e < n; ++e) {
    c.moments[static_cast<std::size_t>(e)] = Value(static_cast<int>(50 + e));
    // Z'X is stored by columns with n rows, so column q starts at q * n.
    for (std::int64_t q = 0; q < p; ++q) c.zx[static_cast<std::size_t>(e + q * n)] = Value(static_cast<int>(70 + e + 10 * q));
  }
  std::vector<double> ps(3), gs(2), pf(3), gf(2);
  // This flag chooses between the factors in s and the expanded weight in c.a, which is still zero
  // at this point.
  s.structured = true;
  SystemGMMNormalEquations(s, c, p, ps.data(), gs.data());
  const double js = SystemGMMObjective(s, c);
  s.structured = false;
  // The expanded weight must be in place before the second pair of calls. Init has sized c.a for
  // order 6, which is 21 elements.
  SystemCovarianceBlocks(c.a.data(), s, c);  // the weight S^-1 ⊗ A over every pair
  SystemGMMNormalEquations(s, c, p, pf.data(), gf.data());
  EXPECT_NEAR(SystemGMMObjective(s, c), js, 1e-13);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(ps[i], pf[i], 1e-13);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(gs[i], gf[i], 1e-13);
}

// One equation over 30 entries: residual u and design rows (1, x1, x2), with clusters of 5.
struct OneEquation {
  static constexpr std::int64_t kRows = 30;
  std::vector<double> u, x1, x2, cluster;
  ESample sample;
  ColumnRows design, residual;
  CovarianceOptions options;
  // The window belongs to the struct because options keeps a raw pointer to it, as it does to the
  // cluster values.
  std::vector<double> window;

  OneEquation() : u(kRows + 1), x1(kRows + 1), x2(kRows + 1), cluster(kRows + 1) {
    for (std::int64_t t = 1; t <= kRows; ++t) {
      const auto i = static_cast<std::size_t>(t);
      u[i] = Value(static_cast<int>(t));
      x1[i] = Value(static_cast<int>(t) + 100);
      x2[i] = Value(static_cast<int>(t) + 200) * 3.0;
      // Integer division gives entries 1 to 5 the id 0 and entries 26 to 30 the id 5: six clusters
      // of equal size.
      cluster[i] = static_cast<double>((t - 1) / 5);
    }
    sample.start = 1;
    sample.end = kRows;
    ColumnRows::BuildFromColumns(design, {ColumnReader{}, ColumnReader::OfArray(x1.data(), 1, kRows, 0),
                                          ColumnReader::OfArray(x2.data(), 1, kRows, 0)}, &sample);
    // The system engines read residuals as a row with one column per equation, so the array u is
    // wrapped as a source with a single column.
    ColumnRows::BuildFromColumns(residual, {ColumnReader::OfArray(u.data(), 1, kRows, 0)}, nullptr);
    // Five weights for lags -2 to 2, symmetric around the weight 1.0 of lag 0.
    window = {0.25, 0.5, 1.0, 0.5, 0.25};
    options.lags = 2;
    options.window = window.data();
    options.cluster_values = cluster.data();
    options.groups = GroupByValue(cluster.data(), sample);
  }
  // Sets up one equation with three columns. The context receives a pointer to the options of the
  // fixture, so a test can still change them through f.options.
  void System(SystemCovariance& s, CovarianceContext& c) {
    SystemCovariance::Allocate(s, 1, 3);
    s.residual_rows = residual.source;
    SystemCovariance::AllocateEquation(s, c, 3, design.source);
    c.options = &options;
  }
  // The counterpart for the single-equation engines: the design serves as instruments and as
  // regressors, so n and m are both 3.
  void Single(CovarianceContext& c) {
    CovarianceContext::Init(c, 3, 3, design.source);
    c.options = &options;
  }
};

// With one equation the Kronecker structure is trivial and the system engines must reproduce the
// single-equation ones. The pairs differ in their source of residuals: the rows in s on one side,
// the array u on the other.
TEST(SystemCovarianceEngines, OneEquationEqualsTheSingleEquationEngines) {
  OneEquation f;
  using SystemEngine = std::int64_t (*)(double*, SystemCovariance&, CovarianceContext&, int, const ESample&);
  using SingleEngine = std::int64_t (*)(double*, const double*, CovarianceContext&, int, const ESample&);
  struct Case {
    const char* name;
    SystemEngine system;
    SingleEngine single;
    int flags;
  };
  const Case cases[] = {
      {"lag window", SystemCovarianceMiddleLags, CovarianceMiddleLags, 0},
      {"lag window divided", SystemCovarianceMiddleLags, CovarianceMiddleLags, kMiddleDivide},
      {"lagged products", SystemCovarianceMiddle, CovarianceMiddle, 0},
      {"clustered", SystemCovarianceMiddleClustered, CovarianceMiddleClustered, 0},
  };
  for (const Case& k : cases) {
    // Each case starts from new contexts, so no scratch row or matrix written by one engine
    // reaches the next.
    SystemCovariance s;
    CovarianceContext sc, c;
    f.System(s, sc);
    f.Single(c);
    std::vector<double> got(6), want(6);
    k.system(got.data(), s, sc, k.flags, f.sample);
    k.single(want.data(), f.u.data(), c, k.flags, f.sample);
    // The bound is absolute for small elements and relative for large ones.
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-13 * (1.0 + std::fabs(want[i]))) << k.name;
  }
  SystemCovariance s;
  CovarianceContext sc, c;
  f.System(s, sc);
  f.Single(c);
  SystemMoments(s, sc, f.sample);
  CovarianceContext::InstrumentMoments(f.u.data(), f.sample, c);
  // SystemMoments also counts the rows it used, and none of the 30 is dropped.
  EXPECT_EQ(s.rows_counted, OneEquation::kRows);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(sc.moments[i], c.moments[i], 1e-13);
}

// Selecting a cluster goes through a skip test on the rows of the context. The test in force
// before the call must be back afterwards, or the next computation on the same context would see
// one cluster only.
TEST(SystemCovarianceEngines, ClusteredFormLeavesEveryEntryToLaterComputations) {
  OneEquation f;
  f.options.lags = 0;
  SystemCovariance s;
  CovarianceContext c;
  f.System(s, c);
  const SkipTest before = c.rows.skip;
  std::vector<double> clustered(6), after(6), fresh(6);
  SystemCovarianceMiddleClustered(clustered.data(), s, c, 0, f.sample);
  // The test is compared directly here and by its effect below.
  EXPECT_EQ(c.rows.skip, before);
  // Left installed, the test of the last cluster would hide all but its 5 rows.
  EXPECT_EQ(SystemCovarianceMiddleLags(after.data(), s, c, 0, f.sample), OneEquation::kRows);
  // A matching row count alone would not prove the values, so a context that has never run the
  // clustered form gives the reference.
  SystemCovariance s2;
  CovarianceContext c2;
  f.System(s2, c2);
  SystemCovarianceMiddleLags(fresh.data(), s2, c2, 0, f.sample);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(after[i], fresh[i]);
}

TEST(SURNormalEquations, SharedCoefficientSumsItsColumns) {
  // Two equations on the union (y1, c, x1, y2, x2): y1 on (c, x1), y2 on (c, x2), the
  // constant's coefficient shared: K = 3 with the map (0, 1 | 0, 2).
  const std::int64_t rows = 12, v = 5;
  // First index the variable, second the row; variable 1 is the constant and holds ones.
  std::vector<std::vector<double>> data(static_cast<std::size_t>(v), std::vector<double>(static_cast<std::size_t>(rows)));
  for (std::int64_t t = 0; t < rows; ++t)
    for (std::int64_t j = 0; j < v; ++j) data[static_cast<std::size_t>(j)][static_cast<std::size_t>(t)] = j == 1 ? 1.0 : Value(static_cast<int>(t * v + j));
  // Cross products of all five variables, 15 packed elements. They and the weight are the only
  // numeric data handed to SURNormalEquations; the rows themselves are used just for the check by
  // hand.
  std::vector<double> moments(static_cast<std::size_t>(v * (v + 1) / 2), 0.0);
  for (std::int64_t a = 0; a < v; ++a)
    for (std::int64_t b = 0; b <= a; ++b)
      for (std::int64_t t = 0; t < rows; ++t)
        moments[static_cast<std::size_t>(PackedIndex(a, b))] += data[static_cast<std::size_t>(a)][static_cast<std::size_t>(t)] * data[static_cast<std::size_t>(b)][static_cast<std::size_t>(t)];
  // Packed weight of the two equations: W(0,0) = 2, W(1,0) = 0.5, W(1,1) = 1.5.
  const std::vector<double> w = {2.0, 0.5, 1.5};
  SURSystem sys;
  sys.equations = 2;
  sys.variables = v;
  sys.coefficients = 3;
  // Positions of y1 and y2 within the five variables.
  sys.dependent = {0, 3};
  // The slots of equation i run from first_slot[i] up to but not including first_slot[i + 1], so
  // the list has one element more than there are equations.
  sys.first_slot = {0, 2, 4};
  sys.slot_variable = {1, 2, 1, 4};
  // Slots 0 and 2 both name coefficient 0, and this is what shares the constant between the
  // equations; coefficients 1 and 2 belong to one equation each.
  sys.slot_coefficient = {0, 1, 0, 2};
  sys.moments = moments.data();
  sys.weight = w.data();
  std::vector<double> p(6), g(3);
  SURNormalEquations(sys, p.data(), g.data());
  // By hand: X_i (rows x 3) with the shared column, P = sum_ij W_ij X_i'X_j, g = sum_ij W_ij X_i'y_j.
  auto x = [&](std::int64_t i, std::int64_t t, std::int64_t c) {
    // Looks up the column of equation i that carries coefficient c. The first match is enough
    // because no coefficient occurs twice within an equation here.
    for (std::int64_t a = sys.first_slot[i]; a < sys.first_slot[i + 1]; ++a)
      if (sys.slot_coefficient[a] == c) return data[static_cast<std::size_t>(sys.slot_variable[a])][static_cast<std::size_t>(t)];
    // A coefficient that the equation does not contain has a column of zeros.
    return 0.0;
  };
  // Element P(0,0) collects all four equation pairs because the constant is in both: (2 + 0.5 +
  // 0.5 + 1.5) x 12 = 54. Element P(2,1) gets only a cross-equation pair, weighted 0.5.
  for (std::int64_t a = 0; a < 3; ++a) {
    double ga = 0.0;
    for (std::int64_t i = 0; i < 2; ++i)
      for (std::int64_t j = 0; j < 2; ++j)
        for (std::int64_t t = 0; t < rows; ++t) ga += SymmetricAt(w.data(), i, j) * x(i, t, a) * data[static_cast<std::size_t>(sys.dependent[j])][static_cast<std::size_t>(t)];
    EXPECT_NEAR(g[static_cast<std::size_t>(a)], ga, 1e-12);
    for (std::int64_t b = 0; b <= a; ++b) {
      double pab = 0.0;
      for (std::int64_t i = 0; i < 2; ++i)
        for (std::int64_t j = 0; j < 2; ++j)
          for (std::int64_t t = 0; t < rows; ++t) pab += SymmetricAt(w.data(), i, j) * x(i, t, a) * x(j, t, b);
      EXPECT_NEAR(p[static_cast<std::size_t>(PackedIndex(a, b))], pab, 1e-12);
    }
  }
}

}  // namespace
}  // namespace quob::estimation

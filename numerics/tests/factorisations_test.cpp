// Cholesky, LU, Gauss-Jordan and Gaussian elimination: the rank tests on
// near-singular matrices, and solutions, inverses and determinants against numpy.
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "numerics/cholesky.h"
#include "numerics/dense_inverse.h"
#include "numerics/lu.h"
#include "numerics/tests/numerics_test_support.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::numerics {
namespace {

using testing::kEps;
using Vec = std::vector<double>;

// Checks the dense factorisations by properties of their results and against stored fixture
// values. The Cholesky tests use lower triangles packed by rows, with entry (i, j) at i(i + 1)/2 +
// j, while the LU and Gauss-Jordan tests use square arrays stored by columns. CholeskyFactor,
// LUDecompose and the inversions leave their result in the input array, so a test that needs the
// matrix again takes a fresh copy. FirstDeficientColumn describes the latest CholeskyFactor call
// and is read before the next one.
struct RankCase {
  const char* what;
  Vec packed;
  int mode;
  std::int64_t rank;
  // Counted from 1, so that 0 can mean no deficient column: {4, 2, 1} gives 2, the identity gives
  // 0.
  std::int64_t first_deficient;
};

TEST(Cholesky, RankDetectionOnNearSingularMatrices) {
  // These cases pin the pivot test as relative to the diagonal before elimination. For {1, 1, 1 +
  // 1e-9} the second pivot is 1e-9, which the normal test keeps and the strict one rejects,
  // whereas a diagonal of 1e-9 from which nothing was subtracted passes even the strict test.
  // Elimination goes on after a bad pivot: diag(1, -1, 2) has rank 2.
  const RankCase cases[] = {
      {"exact cancellation", {4, 2, 1}, kCholeskyInverse, 1, 2},
      {"1e-9 cancellation, normal test", {1, 1, 1 + 1e-9}, kCholeskyFactorOnly, 2, 0},
      {"1e-9 cancellation, strict test", {1, 1, 1 + 1e-9}, kCholeskyStrictFactor, 1, 2},
      {"small diagonal without cancellation", {1, 0, 1e-9}, kCholeskyStrictFactor, 2, 0},
      {"negative pivot", {1, 0, -1, 0, 0, 2}, kCholeskyFactorOnly, 2, 2},
      {"zero first pivot", {0, 0, 1}, kCholeskyInverse, 1, 1},
      {"identity", {1, 0, 1, 0, 0, 1}, kCholeskyFactorOnly, 3, 0},
  };
  for (const auto& c : cases) {
    Vec s = c.packed;
    // Solves n(n + 1)/2 = length for n: six entries give (sqrt(49) - 1)/2 = 3. Rounding keeps a
    // root that falls just short from losing an order.
    const auto n = static_cast<std::int64_t>(std::lround((std::sqrt(8.0 * s.size() + 1) - 1) / 2));
    EXPECT_EQ(CholeskyFactor(s.data(), n, c.mode), c.rank) << c.what;
    EXPECT_EQ(FirstDeficientColumn, c.first_deficient) << c.what;
  }
  Vec s = {4, 2, 1};
  CholeskyFactor(s.data(), 2, kCholeskyInverse);
  // The second pivot is 1 - 2 * 2 / 4 = 0, so its row and column are zeroed and only 1/4 remains,
  // a generalised inverse.
  EXPECT_EQ(s, (Vec{0.25, 0, 0}));
}

TEST(Cholesky, InverseAndLogDeterminantMatchNumpy) {
  const auto fx = testing::LoadFixture("factorisations.txt");
  for (const int mode : {kCholeskyInverse, kCholeskyStrictInverse}) {
    Vec s = fx.at("spd").v;
    double log_det = 0;
    EXPECT_EQ(CholeskyFactor(s.data(), 5, mode, &log_det), 5);
    const Vec& want = fx.at("spd_inverse").v;
    EXPECT_LT(testing::MaxDiff(s, want), 1e3 * kEps * testing::MaxAbs(want));
    EXPECT_NEAR(log_det, fx.at("spd_logdet").v[0], 1e3 * kEps);
  }
  // Collinear columns: a zero row and column in place of the deficient one.
  Vec s = fx.at("collinear").v;
  EXPECT_EQ(CholeskyFactor(s.data(), 5, kCholeskyInverse), 4);
  EXPECT_EQ(FirstDeficientColumn, 5);
  const Vec& want = fx.at("collinear_ginverse").v;
  EXPECT_LT(testing::MaxDiff(s, want), 1e5 * kEps * testing::MaxAbs(want));
}

// Runs the modes as a chain: S to L, L to its inverse, S straight to that inverse, and from there
// to the inverse of S. Each shortcut must land where the longer route does.
TEST(Cholesky, ModesReconstructAndInvert) {
  const std::int64_t n = 6;
  const Vec spd = testing::RandomSpdPacked(n, 31);
  const Vec full = testing::Unpack(spd, n, true);
  Vec l = spd;
  ASSERT_EQ(CholeskyFactor(l.data(), n, kCholeskyFactorOnly), n);
  const Vec lf = testing::Unpack(l, n, false);
  const Vec llt = testing::Product(lf, testing::Transpose(lf, n, n), n, n, n);
  EXPECT_LT(testing::MaxDiff(llt, full), 64 * n * kEps * testing::MaxAbs(full));
  Vec linv = l;
  EXPECT_EQ(CholeskyFactor(linv.data(), n, kCholeskyInvertLower), n);
  const Vec identity = testing::Product(testing::Unpack(linv, n, false), lf, n, n, n);
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j < n; ++j) EXPECT_NEAR(identity[i + j * n], i == j, 1e3 * kEps);
  Vec from_factor = spd;
  CholeskyFactor(from_factor.data(), n, kCholeskyInverseFactor);
  EXPECT_LT(testing::MaxDiff(from_factor, linv), 1e3 * kEps * testing::MaxAbs(linv));
  // The input here is the inverse of L left by the previous call, not L or S.
  CholeskyFactor(from_factor.data(), n, kCholeskyInverseFromLower);
  Vec inverse = spd;
  CholeskyFactor(inverse.data(), n, kCholeskyInverse);
  EXPECT_LT(testing::MaxDiff(from_factor, inverse), 1e3 * kEps * testing::MaxAbs(inverse));
}

TEST(Cholesky, EmptyAndMissingInput) {
  double log_det = 0;
  double none[1] = {0};
  EXPECT_EQ(CholeskyFactor(none, 0, kCholeskyInverse, &log_det), 0);
  // With no matrix the log determinant is the missing value, not 0, which would be the log of an
  // empty product.
  EXPECT_FALSE(runtime::IsValidValue(log_det));
  Vec s = {4, 2, 5, 1, 1, runtime::MissingValue()};
  // A missing value makes the return 0, not 2, though the columns before it stay overwritten and
  // counted in log_det. Their pivots are 4 and 5 - 1 * 1 = 4.
  EXPECT_EQ(CholeskyFactor(s.data(), 3, kCholeskyFactorOnly, &log_det), 0);
  EXPECT_EQ(s[0], 2.0);  // the first two columns are factored
  EXPECT_EQ(s[1], 1.0);
  EXPECT_EQ(s[2], 2.0);
  EXPECT_NEAR(log_det, std::log(4.0) + std::log(4.0), 4 * kEps);
}

TEST(Cholesky, RankBasisAndOrderedFactor) {
  // Column 2 equals column 1: rank 2, the deficient row goes to the bottom of P.
  Vec s = {4, 4, 4, 2, 2, 3};
  Vec p(9);
  std::int64_t flags[3];
  EXPECT_EQ(CholeskyRankBasis(s.data(), 3, p.data(), nullptr, flags), 2);
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[1], 0);
  EXPECT_EQ(flags[2], 1);
  EXPECT_NEAR(p[0], 0.5, 4 * kEps);              // row 0 of L^-1
  // P is stored by columns. The deficient row is a null vector of S: column 2 less column 1 is
  // zero.
  EXPECT_NEAR(p[2 + 0 * 3], -1.0, 4 * kEps);     // deficient row 1: (-L10/L00 ... , 1)
  EXPECT_NEAR(p[2 + 1 * 3], 1.0, 4 * kEps);

  const Vec source = {4, 2, 5, 1, 1, 6};  // packed 3 x 3
  // Positions counted from 1: variable 3 is factored first, then 1, then 2. The last argument
  // chooses between leaving the factor in that order and moving it back to the original places.
  const std::int64_t order[] = {3, 1, 2};
  Vec f(9), g(9);
  OrderedCholesky(source.data(), 3, f.data(), order, false);
  OrderedCholesky(source.data(), 3, g.data(), order, true);
  EXPECT_NEAR(f[0], std::sqrt(6.0), 4 * kEps);  // first pivot is S(3, 3)
  EXPECT_EQ(g[2 + 2 * 3], f[0]);               // scattered back to (3, 3)
  const Vec ff = testing::Product(f, testing::Transpose(f, 3, 3), 3, 3, 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const auto a = order[i] - 1, b = order[j] - 1;
      // Only the lower triangle is stored, so the larger index picks the row: i = 0, j = 1 gives a
      // = 2, b = 0 and source[3] = 1.
      const double want = source[a >= b ? a * (a + 1) / 2 + b : b * (b + 1) / 2 + a];
      EXPECT_NEAR(ff[i + j * 3], want, 16 * kEps);
    }
}

TEST(LU, SolvesBothSystemsAndInvertsAgainstNumpy) {
  const auto fx = testing::LoadFixture("factorisations.txt");
  const std::int64_t n = 6;
  Vec a = fx.at("lu_a").v;
  std::int16_t status;
  std::int32_t sign;
  std::vector<std::int64_t> perm(n);
  Vec scale(n), work(2 * n);
  LUDecompose(&status, a.data(), n, perm.data(), scale.data(), &sign);
  EXPECT_EQ(status, 1);
  // The diagonal of U multiplies to the determinant of the row-permuted matrix; the sign restores
  // the parity of the swaps.
  double det = sign;
  for (std::int64_t i = 0; i < n; ++i) det *= a[i + i * n];
  EXPECT_NEAR(det, fx.at("lu_det").v[0], 1e3 * kEps * std::fabs(det));
  // One factorisation serves both A x = b and A' x = b. The solution replaces b, so each pass
  // reloads it.
  for (const bool transposed : {false, true}) {
    Vec b = fx.at("lu_b").v;
    LUSolve(a.data(), b.data(), n, perm.data(), work.data(), transposed);
    const Vec& want = fx.at(transposed ? "lu_xt" : "lu_x").v;
    EXPECT_LT(testing::MaxDiff(b, want), 1e3 * kEps * testing::MaxAbs(want)) << transposed;
  }
  Vec inv = fx.at("lu_a").v;
  double gj_det = 0;
  EXPECT_EQ(GaussJordanInvert(inv.data(), n, perm.data(), work.data(), &gj_det), 0);
  EXPECT_LT(testing::MaxDiff(inv, fx.at("lu_inverse").v), 1e3 * kEps * testing::MaxAbs(inv));
  EXPECT_NEAR(gj_det, fx.at("lu_det").v[0], 1e3 * kEps * std::fabs(gj_det));
  Vec g = fx.at("lu_a").v, gb = fx.at("lu_b").v, gx(n);
  GaussSolve(g.data(), gb.data(), gx.data(), n);
  EXPECT_LT(testing::MaxDiff(gx, fx.at("lu_x").v), 1e4 * kEps * testing::MaxAbs(gx));
}

TEST(LU, SingularAndTiedCases) {
  std::int16_t status;
  std::int32_t sign;
  std::int64_t perm[2];
  double scale[2];
  Vec zero_row = {1, 0, 2, 0};  // [[1, 2], [0, 0]]
  LUDecompose(&status, zero_row.data(), 2, perm, scale, &sign);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(scale[1], 0.0);
  Vec tied = {1, 1, 1, -1};  // [[1, 1], [1, -1]]: equal weights in column 0, the later row wins
  LUDecompose(&status, tied.data(), 2, perm, scale, &sign);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(perm[0], 1);
  EXPECT_EQ(sign, -1);

  // The zero in the first diagonal place forces an interchange, which must be undone in the
  // inverse and counted in the determinant. This matrix is its own inverse.
  Vec swap = {0, 1, 1, 0};
  std::int64_t p2[2];
  double work[4], det = 0;
  EXPECT_EQ(GaussJordanInvert(swap.data(), 2, p2, work, &det), 0);
  EXPECT_EQ(swap, (Vec{0, 1, 1, 0}));
  EXPECT_EQ(det, -1.0);
  Vec first_row_zero = {0, 1, 0, 2};
  EXPECT_EQ(GaussJordanInvert(first_row_zero.data(), 2, p2, work), 1);
}

// The solves of many columns at once give LUSolve's values bit for bit: unit columns (whose
// leading zeros the forward solve skips, starting at different rows), columns with zeros and
// negative zeros, a count that is not a multiple of four, and a U with a zero diagonal.
TEST(LU, SolvingColumnsTogetherGivesEachSolveBitForBit) {
  std::mt19937_64 random(20261229);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  for (const std::int64_t n : {1, 5, 37}) {
    for (const bool singular : {false, true}) {
      Vec a(static_cast<std::size_t>(n * n));
      for (double& v : a) v = uniform(random);
      // Row 1 becomes a copy of row 0, which makes the matrix singular; order 1 has no row 1 and
      // stays as drawn.
      if (singular && n > 1)
        for (std::int64_t j = 0; j < n; ++j) a[static_cast<std::size_t>(1 + j * n)] = a[static_cast<std::size_t>(j * n)];
      std::vector<std::int64_t> perm(static_cast<std::size_t>(n));
      Vec scale(static_cast<std::size_t>(n)), work(static_cast<std::size_t>(n));
      std::int16_t status = 0;
      std::int32_t sign = 0;
      LUDecompose(&status, a.data(), n, perm.data(), scale.data(), &sign);
      const std::int64_t columns = n + 3;
      Vec b(static_cast<std::size_t>(n * columns), 0.0);
      for (std::int64_t c = 0; c < columns; ++c) {
        double* column = b.data() + c * n;
        if (c < n) {
          column[c] = 1.0;
        } else {
          for (std::int64_t i = 0; i < n; ++i) column[i] = i % 3 == 0 ? (i % 2 == 0 ? 0.0 : -0.0) : uniform(random);
        }
      }
      Vec expected = b;
      for (std::int64_t c = 0; c < columns; ++c) LUSolve(a.data(), expected.data() + c * n, n, perm.data(), work.data(), false);
      LUSolveColumns(a.data(), b.data(), n, columns, perm.data());
      // Comparing bytes tells 0.0 from -0.0 and accepts identical NaNs, where == on doubles would
      // do the reverse in both cases.
      EXPECT_EQ(std::memcmp(b.data(), expected.data(), b.size() * sizeof(double)), 0) << n << " " << singular;
    }
  }
}

// From order 32 up the inverse comes from LAPACK (301: large enough for the BLAS to share the
// solves out over its threads); it agrees with Gauss-Jordan, and a singular array fails at the
// step Gauss-Jordan fails at.
TEST(DenseInverse, AgreesWithGaussJordanAndFailsAtItsStep) {
  runtime::MemInitialize();
  runtime::PushTemp();
  for (const std::int64_t n : {kBlockedInverseOrder - 1, kBlockedInverseOrder, std::int64_t{60}, std::int64_t{301}}) {
    Vec a(static_cast<std::size_t>(n * n));
    // Column j carries the added n in row (j + 5) % n, so column 0 has it in row 5. The sines are
    // at most 1 in size, which leaves that entry the largest and off the diagonal.
    for (std::int64_t j = 0; j < n; ++j)  // diagonally dominant, with a pivot search that moves
      for (std::int64_t i = 0; i < n; ++i)
        a[i + j * n] = std::sin(0.7 * static_cast<double>(i + 3 * j + 1)) + (i == (j + 5) % n ? n : 0.0);
    Vec dense = a, gj = a;
    std::vector<std::int64_t> perm(n);
    Vec work(2 * n);
    ASSERT_EQ(DenseInvert(dense.data(), n), 0) << n;
    ASSERT_EQ(GaussJordanInvert(gj.data(), n, perm.data(), work.data()), 0) << n;
    EXPECT_LT(testing::MaxDiff(dense, gj), 1e3 * kEps * testing::MaxAbs(gj)) << n;
    for (const std::int64_t zero_row : {std::int64_t{0}, n / 2, n - 1}) {
      Vec singular = a, gj_singular = a;
      for (std::int64_t j = 0; j < n; ++j) singular[zero_row + j * n] = gj_singular[zero_row + j * n] = 0.0;
      // The two return values are compared with each other, so the failing step has to agree and
      // not just the fact of failure.
      EXPECT_EQ(DenseInvert(singular.data(), n), GaussJordanInvert(gj_singular.data(), n, perm.data(), work.data()))
          << n << " " << zero_row;
    }
  }
  runtime::MemPopTemp();
}

}  // namespace
}  // namespace quob::numerics

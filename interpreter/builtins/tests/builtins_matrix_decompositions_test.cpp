// Decomposition, complex-matrix, transformation, Kronecker and reduction built-ins.
#include <cmath>

#include "interpreter/testing/builtins_matrix_fixture.h"

namespace quob::interp::testing_support {
namespace {

using V = std::vector<double>;

// Takes one result matrix out of an array of matrices. The index k is zero-based, so 0 is the
// first factor that a decomposition returns.
MATRIX* Part(MATRIX* parts, std::int64_t k) { return static_cast<MATRIX*>(mx::ObjectElement(parts, k)); }

// Each call pushes its operands left to right, and then ArrayOf or ErrorOf runs the built-in with
// the given key on them. Sym takes the lower triangle by rows, so {4, 1, 3, 2, 0, 5} stands for
// the rows (4 1 2), (1 3 0), (2 0 5).
TEST_F(MatrixBodyTest, OrderedFactors) {
  Arr(Sym(3, {4, 1, 3, 2, 0, 5})), Arr(IntArray(language::kTypeVectorInteger, 3, 1, {1, 2, 3}));
  ExpectMatches(ArrayOf(201), "chol_A");
  // The natural order 1, 2, 3 above gives the ordinary Cholesky factor. Reversing the order gives
  // a factor that is upper triangular instead, so positions 1, 2 and 5, which lie below the
  // diagonal in column-major storage, must be exactly zero.
  Arr(Sym(3, {4, 1, 3, 2, 0, 5})), Arr(IntArray(language::kTypeVectorInteger, 3, 1, {3, 2, 1}));
  const V upper = Values(ArrayOf(201));
  EXPECT_EQ(upper[1], 0.0);
  EXPECT_EQ(upper[2], 0.0);
  EXPECT_EQ(upper[5], 0.0);
  // %PSDDIAG of a positive definite S: F S F' = I.
  Arr(Sym(2, {4, 2, 5})), Arr(Sym(1, {0}));
  const V f = Values(ArrayOf(202));
  const double s[2][2] = {{4, 2}, {2, 5}};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      // Element (i, j) of F S F' written out as a double sum. F is stored by columns, so F(i, p)
      // is f[i + 2 * p], and the second factor uses row j of F because it is transposed.
      double x = 0;
      for (int p = 0; p < 2; ++p)
        for (int q = 0; q < 2; ++q) x += f[i + 2 * p] * s[p][q] * f[j + 2 * q];
      EXPECT_NEAR(x, i == j ? 1.0 : 0.0, 1e-12);
    }
  // The second row is twice the first, so the determinant is 1 * 4 - 2 * 2 = 0.
  Arr(Sym(2, {4, 2, 5})), Arr(Rect(2, 2, {1, 2, 2, 4}));
  EXPECT_EQ(ErrorOf(205), 614) << "a singular A is reported";
}

TEST_F(MatrixBodyTest, QrEigenAndGramSchmidt) {
  Arr(Rect(3, 2, kB));
  // A 3 x 2 operand gives a full 3 x 3 orthogonal part and a second part with the operand's two
  // columns. An operand with fewer rows than columns is refused with 603.
  MATRIX* qr = ArrayOf(206);
  EXPECT_EQ(Part(qr, 0)->Rows(), 3);
  EXPECT_EQ(Part(qr, 0)->Cols(), 3);
  EXPECT_EQ(Part(qr, 1)->Cols(), 2);
  Arr(Rect(2, 3, kB));
  EXPECT_EQ(ErrorOf(206), 603);
  Arr(Sym(3, {4, 1, 3, 2, 0, 5}));
  MATRIX* eig = ArrayOf(207);
  ExpectMatches(Part(eig, 0), "eig_A_col");
  // The columns are (1, 0, 0), (2, 0, 0) and (0, 1, 0). The second minus its projection on the
  // first leaves nothing to normalise, so it must come back as zeros without disturbing the third,
  // which is already orthogonal to the first.
  Arr(Rect(3, 3, {1, 0, 0, 2, 0, 0, 0, 1, 0}));
  const V q = Values(ArrayOf(226));
  EXPECT_EQ(V(q.begin() + 3, q.begin() + 6), (V{0, 0, 0})) << "a dependent column stays zero";
  EXPECT_EQ(V(q.begin() + 6, q.end()), (V{0, 1, 0}));
}

// Builds a complex matrix from interleaved real and imaginary parts, column by column. The parts
// must hold exactly 2 * rows * cols numbers, because the copy takes its length from them and not
// from the dimensions.
MATRIX* Cx(std::int64_t rows, std::int64_t cols, std::vector<double> parts) {
  MATRIX* m = MATRIX::CreateOfType(language::kTypeRectComplex);
  auto* d = static_cast<double*>(MATRIX::Dimension(m, rows, cols));
  std::copy(parts.begin(), parts.end(), d);
  return m;
}

TEST_F(MatrixBodyTest, ComplexMatrices) {
  // The first column is (1+2i, 0.5i) and the second is (2, 3-i). The loop below runs to 8 because
  // the four complex elements of the inverse occupy eight doubles.
  Arr(Cx(2, 2, {1, 2, 0, 0.5, 2, 0, 3, -1}));
  MATRIX* inv = ArrayOf(313);
  const Reference& ref = Expected("cxinv_Z");
  const auto* d = static_cast<const double*>(inv->RawData());
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(d[k], ref.values[k], 1e-12) << k;
  // For a 2 x 3 operand the smaller dimension is 2, so the factors come back reduced: U is 2 x 2
  // and V is 3 x 2, not 3 x 3.
  Arr(Cx(2, 3, {1, 1, 3, 0, 2, 0, 0, -1, 0, 0.5, 1, -2}));
  MATRIX* svd = ArrayOf(317);
  EXPECT_EQ(Part(svd, 0)->Rows(), 2);
  EXPECT_EQ(Part(svd, 0)->Cols(), 2);
  EXPECT_EQ(Part(svd, 2)->Rows(), 3);
  EXPECT_EQ(Part(svd, 2)->Cols(), 2);
  const auto* values = static_cast<const double*>(Part(svd, 1)->RawData());
  const Reference& sv = Expected("cxsvals_Y_col");
  // Two singular values are stored as complex numbers, so four doubles are compared, and the
  // imaginary parts are checked along with the real ones.
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(values[k], sv.values[k], 1e-12);
  Arr(Cx(2, 1, {1, 1, 2, 0}));
  MATRIX* diag = ArrayOf(316);
  EXPECT_EQ(diag->Rows(), 2);
  // The vector (1+i, 2) becomes a 2 x 2 diagonal matrix. Its last element is the fourth complex
  // number, whose real part sits at offset 2 * 3 = 6.
  EXPECT_EQ(static_cast<const double*>(diag->RawData())[6], 2.0);
  Arr(Cx(2, 2, {1, 0, 2, 0, 2, 0, 4, 0}));
  EXPECT_EQ(ErrorOf(313), 614);
}

TEST_F(MatrixBodyTest, SolveAndSweep) {
  Arr(Rect(3, 3, kD)), Arr(Vec({1, 2, 3}));
  ExpectMatches(ArrayOf(209), "solve_Dv_col");
  // The same data with only the transposed flag set. The solver has to honour the flag, since the
  // stored elements are identical to those of the first system but the solution differs.
  MATRIX* dt = Rect(3, 3, kD);
  dt->SetTransposed(true);
  Arr(dt), Arr(Vec({1, 2, 3}));
  ExpectMatches(ArrayOf(209), "solveT_Dv_col");
  Arr(Rect(2, 2, {1, 2, 2, 4})), Arr(Vec({1, 2}));
  EXPECT_EQ(ErrorOf(209), 614) << "a singular system is reported";
  // Sweeping a 3 x 3 matrix on all three pivots in turn turns it into its inverse, which is why
  // the reference is inv_A.
  Arr(Rect(3, 3, kA)), Int(3);
  ExpectMatches(ArrayOf(224), "inv_A");
  Arr(Rect(3, 3, kA)), Arr(IntArray(language::kTypeVectorInteger, 3, 1, {2, 0, 2}));
  const V twice = Values(ArrayOf(225));  // pivot 0 is skipped; two sweeps on 2 restore A
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(twice[k], kA[k], 1e-12);
}

TEST_F(MatrixBodyTest, SweepErrors) {
  std::string text;
  // Pivots are numbered from 1, so 0 and 4 are the nearest values outside the range of a 3 x 3
  // matrix on either side.
  Arr(Rect(3, 3, kA)), Int(0);
  EXPECT_EQ(ErrorOf(223, &text), 1501);
  Arr(Rect(3, 3, kA)), Int(4);
  EXPECT_EQ(ErrorOf(223), 1501);
  // A swept matrix is in general not symmetric, and a SYMMETRIC operand is refused with 607 even
  // though its pivot is valid.
  Arr(Sym(2, {1, 0, 1})), Int(1);
  EXPECT_EQ(ErrorOf(224, &text), 607);
  EXPECT_NE(text.find("%SWEEP"), std::string::npos);
}

TEST_F(MatrixBodyTest, Conversions) {
  // The variances 4 and 9 have standard deviations 2 and 3, so the covariance 2 becomes the
  // correlation 2 / (2 * 3), with ones on the diagonal.
  Arr(Sym(2, {4, 2, 9}));
  EXPECT_EQ(Stored(ArrayOf(211)), (V{1, 2.0 / 6, 1}));
  // The three numbers are the correlations below the diagonal of a 3 x 3 matrix, (2,1), (3,1) and
  // (3,2), so an operand of order 2 gives a result of order 3. With variances 1, 4, 9 the
  // covariance (3,2) is 0.1 * 2 * 3.
  Arr(Sym(2, {0.5, 0.25, 0.1})), Arr(Vec({1, 4, 9}));
  MATRIX* cv = ArrayOf(212);
  EXPECT_EQ(cv->Rows(), 3);
  EXPECT_EQ(Stored(cv), (V{1, 0.5 * 2, 4, 0.25 * 3, 0.1 * 6, 9}));
  Arr(Vec({0, 0}));
  EXPECT_EQ(Values(ArrayOf(213)), (V{0, 0, -1}));
  // Each column gets one more row that brings its sum to one: 0.3 is followed by 0.7, and 0.6 by 1
  // - 0.6.
  Arr(Rect(1, 2, {0.3, 0.6}));
  EXPECT_EQ(Values(ArrayOf(460)), (V{0.3, 0.7, 0.6, 1 - 0.6}));
  // The quadratic form B'AB takes the square matrix first. With the operands swapped the 3 x 2
  // matrix stands in that place, hence 603.
  Arr(Rect(3, 2, kB)), Arr(Rect(3, 3, kA));
  EXPECT_EQ(ErrorOf(217), 603);
  Arr(Rect(3, 3, kA)), Arr(Rect(3, 2, kB));
  ExpectMatches(ArrayOf(217), "mqform_AB");
  Arr(Rect(3, 3, kA)), Arr(Rect(3, 2, kB));
  // These are the diagonal elements of B'AB alone, one for each column of B.
  EXPECT_EQ(Values(ArrayOf(218)), (V{182, 308}));
  // Only the missing element is taken from the second vector; 1 and 3 keep their own values.
  Arr(Vec({1, NA, 3})), Arr(Vec({7, 8, 9}));
  EXPECT_EQ(Values(ArrayOf(278)), (V{1, 8, 3}));
}

TEST_F(MatrixBodyTest, KroneckerForms) {
  Arr(Rect(2, 2, kC)), Arr(Rect(3, 2, kB));
  ExpectMatches(ArrayOf(214), "kron_CB");
  V x(12);
  for (int k = 0; k < 12; ++k) x[k] = k + 1;
  // The product of a 2 x 2 and a 3 x 3 matrix is 6 x 6, so the third operand needs six rows. The 5
  // x 2 operand further down fails on exactly that count.
  Arr(Rect(2, 2, kC)), Arr(Rect(3, 3, kA)), Arr(Rect(6, 2, x));
  ExpectMatches(ArrayOf(216), "kronmult_CAX");
  Arr(Rect(2, 2, kC)), Arr(Rect(3, 3, kA)), Arr(Rect(5, 2, x));
  EXPECT_EQ(ErrorOf(216), 602);
  // Here the second operand has 3 rows, which is not a multiple of the order 2 of the first, so no
  // identity block fits.
  Arr(Rect(2, 2, kC)), Arr(Rect(3, 2, kB));
  EXPECT_EQ(ErrorOf(215), 602);
  Int(2);
  // The 4 x 3 duplication matrix by columns. It maps the packed elements (s11, s21, s22) to the
  // full vector (s11, s21, s12, s22), so the middle column has two ones.
  EXPECT_EQ(Values(ArrayOf(234)), (V{1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1}));
  Int(3);
  // The matrix for order 3 is 9 x 9 and reorders a stacked matrix into its stacked transpose.
  // Transposing twice changes nothing, so its square must be the exact identity.
  MATRIX* knn = ArrayOf(238);
  Arr(knn), Arr(knn);
  const V square = Values(ArrayOf(500));
  for (int j = 0; j < 9; ++j)
    for (int i = 0; i < 9; ++i) EXPECT_EQ(square[i + 9 * j], i == j ? 1.0 : 0.0);
  Int(1);
  EXPECT_EQ(ArrayOf(239)->Cols(), 0);
  Int(0);
  EXPECT_EQ(ErrorOf(234), 608);
}

TEST_F(MatrixBodyTest, Reductions) {
  // The off-diagonal nines would show up in the result if the trace read the packed storage at the
  // wrong positions; the diagonal is 1, 2, 3.
  Arr(Sym(3, {1, 9, 2, 9, 9, 3}));
  EXPECT_EQ(RealOf(290), 6.0);
  Arr(Sym(2, {1, 1, 1}));
  // The sum is 3 and not 4: the packed off-diagonal element counts once, not once for each
  // triangle.
  EXPECT_EQ(RealOf(285), 3.0);
  Arr(Sym(2, {1, 1, 1}));
  EXPECT_EQ(RealOf(289), 1.0);
  struct Case {
    int key;
    V values;
    std::int64_t position;
  } cases[] = {{294, {1, 3, 3}, 2}, {296, {2, 1, 1}, 2}, {294, {NA, NA}, 0}, {296, {}, 0}};
  for (const Case& c : cases) {
    Arr(c.values.empty() ? Mat(language::kShapeVector, 0, 1, {}) : Vec(c.values));
    EvalSlot* s = Apply(c.key);
    EXPECT_EQ(s->type, language::kTypeInteger);
    EXPECT_EQ(s->integer, c.position) << c.key;
  }
  Arr(Vec({NA, NA}));
  EXPECT_FALSE(runtime::IsValidValue(RealOf(293)));
  MATRIX* a = Rect(2, 3, {1, 2, 3, 4, 5, 6});
  // Each column of the index array is one pair of row and column. The pair (2, 3) lands on offset
  // (2 - 1) + 2 * (3 - 1) = 5, which holds 6.
  Arr(a), Arr(IntArray(language::kTypeRectInteger, 2, 1, {2, 3}));
  EXPECT_EQ(Values(ArrayOf(240)), (V{6}));
  MATRIX* small = Rect(2, 2, {0, 0, 0, 0});
  // The pairs are (1, 2) and (3, 2). The first stores 5 at offset 2, and the second fails because
  // there is no row 3.
  Arr(small), Arr(IntArray(language::kTypeRectInteger, 2, 2, {1, 2, 3, 2})), Arr(Vec({5, 7}));
  EXPECT_EQ(ErrorOf(241), 615);
  EXPECT_EQ(Stored(small), (V{0, 0, 5, 0})) << "elements before the bad index keep their values";
  Real(0), Real(1), Int(11);
  const V seq = Values(ArrayOf(372));
  ASSERT_EQ(seq.size(), 11u);
  double x = 0;
  // The expected values are built by repeated addition and compared exactly, so the built-in must
  // accumulate its step too. Computing k * 0.1 would differ in the last bits at some points.
  for (int k = 0; k < 11; ++k, x += 0.1) EXPECT_EQ(seq[k], x);
  Real(0), Real(1), Int(-1);
  EXPECT_EQ(ErrorOf(371), 615);
}

}  // namespace
}  // namespace quob::interp::testing_support

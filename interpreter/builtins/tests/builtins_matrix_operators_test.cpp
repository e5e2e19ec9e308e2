// Array operators, element-wise functions and the matrix algebra built-ins,
// against numpy values and closed forms.
#include <cmath>

#include "interpreter/testing/builtins_matrix_fixture.h"
#include "numerics/random_generator.h"

namespace quob::interp::testing_support {
namespace {

using V = std::vector<double>;

// Operands are pushed in source order. Shape checks matter as much as values here, because a
// SYMMETRIC result stores only its lower triangle and a RECTANGULAR one stores every element.
TEST_F(MatrixBodyTest, ElementWiseShapes) {
  // A column and a row with the same number of elements are combined element by element, and the
  // result has three rows like the first operand.
  MATRIX* row = Rect(1, 3, {10, 20, 30});
  Arr(Vec({1, 2, 3})), Arr(row);
  std::int64_t rows = 0;
  EXPECT_EQ(Values(ArrayOf(472), &rows), (V{11, 22, 33}));
  EXPECT_EQ(rows, 3);
  // Mixing the two shapes gives a full matrix, so the off-diagonal sum 2 + 1 = 3 appears twice in
  // the result.
  Arr(Sym(2, {1, 2, 3})), Arr(Rect(2, 2, {1, 1, 1, 1}));
  MATRIX* sum = ArrayOf(472);
  EXPECT_EQ(sum->Shape(), language::kShapeRectangular);
  EXPECT_EQ(Values(sum), (V{2, 3, 3, 4}));
  // Scaling by a number cannot break symmetry, so the result stays packed with three stored
  // elements.
  Arr(Sym(2, {1, 2, 3})), Real(2);
  MATRIX* twice = ArrayOf(499);
  EXPECT_EQ(twice->Shape(), language::kShapeSymmetric);
  EXPECT_EQ(Stored(twice), (V{2, 4, 6}));
  // The scalar is the left operand, so the result is 10 - 1 and 10 - 2. Reversed operands would
  // give negative numbers.
  Real(10), Arr(Vec({1, 2}));
  EXPECT_EQ(Values(ArrayOf(489)), (V{9, 8}));
  Arr(Rect(2, 2, kC)), Arr(Rect(3, 3, kA));
  std::string text;
  EXPECT_EQ(ErrorOf(485, &text), 602);
  EXPECT_NE(text.find("for -"), std::string::npos) << text;
}

TEST_F(MatrixBodyTest, ProductsAgainstNumpy) {
  Arr(Rect(3, 3, kA)), Arr(Rect(3, 2, kB));
  ExpectMatches(ArrayOf(500), "prod_AB");
  Arr(Rect(3, 2, kB));
  MATRIX* inner = ArrayOf(219);
  EXPECT_EQ(inner->Shape(), language::kShapeSymmetric);
  ExpectMatches(inner, "innerxx_B");
  Arr(Rect(3, 2, kB));
  ExpectMatches(ArrayOf(220), "outerxx_B");
  // X'X written as a product of a transposed array with itself is SYMMETRIC.
  MATRIX* x = Rect(3, 2, kB);
  // The clone carries the transposed flag on its own, so x still enters as 3 x 2 and the product
  // is (2 x 3)(3 x 2). The operator has to recognise the match although the operands are two
  // different MATRIX objects.
  MATRIX* xt = x->Clone(true);
  xt->SetTransposed(true);
  Arr(xt), Arr(x);
  MATRIX* cross = ArrayOf(500);
  EXPECT_EQ(cross->Shape(), language::kShapeSymmetric);
  ExpectMatches(cross, "innerxx_B");
  // Two 3 x 2 matrices do not conform for a product: the left has 2 columns and the right has 3
  // rows.
  Arr(Rect(3, 2, kB)), Arr(Rect(3, 2, kB));
  EXPECT_EQ(ErrorOf(500), 602);
}

TEST_F(MatrixBodyTest, IntegerPowers) {
  Arr(Rect(3, 3, kA)), Int(3);
  ExpectMatches(ArrayOf(554), "power_A3", 1e-9);
  // A negative exponent goes through the inverse, so -2 is the square of the inverse. This is also
  // why -1 on the singular matrix below fails with 614.
  Arr(Sym(3, {4, 1, 3, 2, 0, 5})), Int(-2);
  ExpectMatches(ArrayOf(554), "power_Am2");
  // The zeroth power is the exact identity, so it is compared without a tolerance.
  Arr(Rect(3, 3, kA)), Int(0);
  EXPECT_EQ(Values(ArrayOf(554)), (V{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  Arr(Rect(2, 2, {1, 2, 2, 4})), Int(-1);
  EXPECT_EQ(ErrorOf(554), 614);
  std::string text;
  Arr(Rect(2, 3, kB)), Int(2);
  EXPECT_EQ(ErrorOf(554, &text), 603);
  EXPECT_NE(text.find("^ or **"), std::string::npos) << text;
}

TEST_F(MatrixBodyTest, Concatenations) {
  // One row of the table gives the sizes of both operands, then the expected size of the result.
  struct Case {
    int key;
    std::int64_t ar, ac, br, bc;
    std::int64_t rows, cols;  // 0 rows: error 602
  } cases[] = {{511, 2, 3, 2, 1, 2, 4}, {511, 1, 3, 2, 1, 1, 5}, {511, 2, 2, 3, 3, 0, 0},
               {512, 2, 3, 1, 3, 3, 3}, {512, 1, 2, 3, 1, 5, 1}, {512, 2, 2, 3, 3, 0, 0},
               {513, 2, 2, 1, 3, 3, 5}};
  for (const Case& c : cases) {
    // The first operand is filled with ones and the second with twos, but the loop checks only
    // sizes and errors. The two calls after it check where the elements go.
    Arr(Rect(c.ar, c.ac, V(c.ar * c.ac, 1.0))), Arr(Rect(c.br, c.bc, V(c.br * c.bc, 2.0)));
    if (c.rows == 0) {
      std::string text;
      EXPECT_EQ(ErrorOf(c.key, &text), 602) << c.key;
      EXPECT_NE(text.find(OperatorDisplayName(c.key)), std::string::npos);
      continue;
    }
    std::int64_t rows = 0, cols = 0;
    const V got = Values(ArrayOf(c.key), &rows, &cols);
    EXPECT_EQ(rows, c.rows) << c.key;
    EXPECT_EQ(cols, c.cols) << c.key;
  }
  Arr(Rect(2, 2, {1, 2, 3, 4})), Arr(Rect(1, 1, {9}));
  // The result is 3 x 3 by columns; the blocks are 2 x 2 and 1 x 1, and everything outside them is
  // filled with zeros.
  EXPECT_EQ(Values(ArrayOf(513)), (V{1, 2, 0, 3, 4, 0, 0, 0, 9}));
  Arr(Rect(2, 1, {1, 2})), Arr(Rect(2, 1, {3, 4}));
  EXPECT_EQ(Values(ArrayOf(512)), (V{1, 2, 3, 4}));
}

TEST_F(MatrixBodyTest, ElementFunctions) {
  // A missing value counts as zero in both the positive part and the negative part, while the
  // absolute value below passes it on as missing.
  Arr(Vec({-1, NA, 2}));
  EXPECT_EQ(Values(ArrayOf(246)), (V{0, 0, 2}));
  Arr(Vec({-1, NA, 2}));
  const V minus = Values(ArrayOf(248));
  EXPECT_EQ(minus, (V{-1, 0, 0}));
  Arr(Vec({-4, NA}));
  const V magnitude = Values(ArrayOf(252));
  EXPECT_EQ(magnitude[0], 4);
  EXPECT_FALSE(runtime::IsValidValue(magnitude[1]));
  Arr(Vec({1, 4}));
  EXPECT_EQ(Values(ArrayOf(253)), (V{1, 2}));
}

TEST_F(MatrixBodyTest, Determinants) {
  // The determinant is 1 * 1 - 2 * 2 = -3. A Cholesky factor does not exist here, so the SYMMETRIC
  // path cannot depend on one and must agree with the RECTANGULAR result below.
  Arr(Sym(2, {1, 2, 1}));
  EXPECT_NEAR(RealOf(291), -3.0, 1e-12) << "a SYMMETRIC matrix that is not positive definite";
  Arr(Rect(2, 2, {1, 2, 2, 1}));
  EXPECT_NEAR(RealOf(291), -3.0, 1e-12);
  Arr(Rect(3, 3, kD));
  EXPECT_NEAR(RealOf(291), Expected("det_D").values[0], 1e-10);
  Arr(Sym(3, {4, 1, 3, 2, 0, 5}));
  EXPECT_NEAR(RealOf(291), Expected("det_A").values[0], 1e-10);
  // A missing element makes the determinant missing and does not raise an error.
  Arr(Rect(2, 2, {1, NA, 2, 3}));
  EXPECT_FALSE(runtime::IsValidValue(RealOf(291)));
  Arr(Sym(3, {4, 1, 3, 2, 0, 5}));
  EXPECT_NEAR(RealOf(292), Expected("logdet_A").values[0], 1e-12);
  Arr(Sym(2, {1, 0, 1}));
  EXPECT_EQ(RealOf(292), 0.0);
  // All ones is singular, so its log determinant does not exist. The result is a missing value, in
  // contrast to the inverse, which reports 614.
  Arr(Sym(2, {1, 1, 1}));
  EXPECT_FALSE(runtime::IsValidValue(RealOf(292)));
  Arr(Rect(2, 3, kB));
  EXPECT_EQ(ErrorOf(291), 603);
}

TEST_F(MatrixBodyTest, Inverses) {
  Arr(Rect(3, 3, kD));
  ExpectMatches(ArrayOf(191), "inv_D");
  Arr(Sym(3, {4, 1, 3, 2, 0, 5}));
  ExpectMatches(ArrayOf(191), "inv_A");
  // A singular RECTANGULAR variable keeps its values when INV fails into it.
  MATRIX* singular = Mat(language::kShapeRectangular, 2, 2, {1, 2, 2, 4}, -1);
  Target(singular);
  Arr(singular);
  EXPECT_EQ(ErrorOf(191), 614);
  EXPECT_EQ(Values(singular), (V{1, 2, 2, 4}));
  Arr(Sym(2, {1, 1, 1}));
  // The capture must be in place before the call, because this operand leads to a message and the
  // call still returns. ErrorOf is therefore not used; the number is read from LastErrorNumber.
  testing::MessageCapture capture;
  ArrayOf(191);
  EXPECT_EQ(runtime::LastErrorNumber, 614) << "a warning for a SYMMETRIC operand";
  Arr(Sym(3, {4, 1, 3, 2, 0, 5}));
  ExpectMatches(ArrayOf(198), "chol_A");
  Arr(Rect(2, 2, kC));
  std::string text;
  EXPECT_EQ(ErrorOf(198, &text), 607);
  EXPECT_NE(text.find("SYMMETRIC"), std::string::npos);
  // INV(%DECOMP(S)) in one call: L^-1.
  NextWord(191);
  Arr(Sym(2, {4, 2, 5}));
  // The factor of S is (2 0), (1 2). Its inverse is (0.5 0), (-0.25 0.5), listed here by columns.
  EXPECT_EQ(Values(ArrayOf(198)), (V{0.5, -0.25, 0, 0.5}));
}

TEST_F(MatrixBodyTest, SingularValueForms) {
  Arr(Rect(3, 2, kB));
  ExpectMatches(ArrayOf(233), "ginv_B");
  // The second column is twice the first, so X'X cannot be inverted and the result has to come
  // from the singular values.
  Arr(Rect(3, 2, {1, 2, 3, 2, 4, 6}));  // rank 1: the result is 2 x 3 of rank 1
  std::int64_t rows = 0, cols = 0;
  const V g = Values(ArrayOf(233), &rows, &cols);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(cols, 3);
  // In a matrix of rank 1 every 2 x 2 minor vanishes; this is the minor of the first two columns.
  EXPECT_NEAR(g[0] * g[3] - g[1] * g[2], 0.0, 1e-12);
  MATRIX* wide = Rect(2, 3, {1, 2, 3, 4, 5, 6});  // B'
  Arr(wide);
  auto* parts = ArrayOf(208);
  const char* labels[] = {"U", "W", "V"};
  const std::int64_t dims[3][2] = {{2, 2}, {2, 1}, {3, 2}};
  for (int k = 0; k < 3; ++k) {
    auto* part = static_cast<MATRIX*>(mx::ObjectElement(parts, k));
    EXPECT_EQ(part->Rows(), dims[k][0]) << labels[k];
    EXPECT_EQ(part->Cols(), dims[k][1]) << labels[k];
  }
  // A matrix and its transpose have the same singular values, so the reference for B serves for
  // this operand.
  ExpectMatches(static_cast<MATRIX*>(mx::ObjectElement(parts, 1)), "svals_B_col");
  Arr(Rect(3, 1, {1, 0, 0}));
  const V perp = Values(ArrayOf(232), &rows, &cols);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(cols, 2);
  // Offsets 0 and 3 are the first row of the 3 x 2 result. Both columns are orthogonal to (1, 0,
  // 0) only if these are zero.
  EXPECT_NEAR(perp[0], 0.0, 1e-14);
  EXPECT_NEAR(perp[3], 0.0, 1e-14);
  Arr(Rect(1, 3, {1, 1, 1}));
  const V null = Values(ArrayOf(231), &rows, &cols);
  EXPECT_EQ(cols, 2);
  // The operand is a row of ones, so a vector in its null space has elements that sum to zero.
  // This checks the first of the two basis columns.
  EXPECT_NEAR(null[0] + null[1] + null[2], 0.0, 1e-14);
}

TEST_F(MatrixBodyTest, QuadraticForms) {
  Arr(Rect(3, 3, kA)), Arr(Vec({1, 2, 3}));
  EXPECT_NEAR(RealOf(282), Expected("qform_Av").values[0], 1e-12);
  // The second form uses the inverse of the matrix, v' A^-1 v.
  Arr(Sym(3, {4, 1, 3, 2, 0, 5})), Arr(Vec({1, 2, 3}));
  EXPECT_NEAR(RealOf(284), Expected("qforminv_Av").values[0], 1e-12);
  Arr(Rect(3, 3, kA)), Arr(Vec({1, 2}));
  EXPECT_EQ(ErrorOf(282), 602);
}

TEST_F(MatrixBodyTest, FillsAndDraws) {
  Arr(Vec({1}));
  Real(2);
  // Empties the stack, so the fill below finds a single number and no array that could supply the
  // dimensions. That is the case that gives 604.
  EvalStackSetTop(-1);
  Real(2);
  EXPECT_EQ(ErrorOf(193), 604);
  MATRIX* target = Sym(2, {0, 0, 0});
  Target(target);
  // The fill puts the number on the diagonal and zeros elsewhere, taking its size from the target,
  // so the packed result is 3, 0, 3.
  Real(3);
  ArrayOf(196);
  EXPECT_EQ(Stored(target), (V{3, 0, 3}));
  // A fixed seed makes the draws repeatable.
  numerics::ResetRandomGenerator(7);
  MATRIX* flips = Vec(V(1000, 0.0));
  Target(flips);
  Real(0.3);
  // The program words that the fill finds behind it, with the array store as the second. The
  // program counter points into this array, so it must stay alive until the call has returned.
  const std::int64_t after_store[] = {598, kKeyArrayStore, 0};
  ProgramCounter() = after_store;
  ArrayOf(429);
  double ones = 0;
  for (double x : Stored(flips)) ones += x;
  // The log kernel is the log probability of the whole sequence: 300 ones among the 1000 draws
  // would give 300 log 0.3 + 700 log 0.7. Counting the ones after the draw makes the check
  // independent of the seed.
  EXPECT_NEAR(numerics::DrawLogKernel, ones * std::log(0.3) + (1000 - ones) * std::log(0.7), 1e-9);
  Real(0);
  EXPECT_EQ(ErrorOf(432), 608);
  Real(1.0);
  EXPECT_TRUE(runtime::IsValidValue(RealOf(428)));
}

}  // namespace
}  // namespace quob::interp::testing_support

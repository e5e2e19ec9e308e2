// Triangular-factor, impulse-response, complex adjoint, patching, transition-matrix,
// Kronecker and vectorisation built-ins against numpy, the lognormal and truncated
// normal fills by their moments and bounds, and the sort of a text array.
#include <cmath>
#include <cstring>

#include "interpreter/testing/builtins_matrix_fixture.h"
#include "numerics/random_generator.h"

namespace quob::interp::testing_support {
namespace {

using V = std::vector<double>;

//! Reference values written by tests/fixtures/make_vectorisation_builtins.py.
const Reference& Numpy(const std::string& label) {
  // The file is read once, at the first lookup, and the table lives until the program ends, so the
  // returned references stay valid. An unknown label throws from at().
  static const std::map<std::string, Reference> table = ReadReferences("vectorisation_builtins.txt");
  return table.at(label);
}

// Adds comparison against this file's own reference table and two operand builders to the matrix
// fixture.
class VectorisationTest : public MatrixBodyTest {
 protected:
  // Compares sizes first, since a wrong size would let the loop read past the reference values. A
  // failed ASSERT leaves only this helper, so the calling test goes on with its next check.
  static void ExpectNumpy(MATRIX* m, const std::string& label, double tolerance = 1e-12) {
    const Reference& ref = Numpy(label);
    std::int64_t rows = 0, cols = 0;
    const V got = Values(m, &rows, &cols);
    ASSERT_EQ(rows, ref.rows) << label;
    ASSERT_EQ(cols, ref.cols) << label;
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], ref.values[k], tolerance) << label << " @" << k;
  }
  // Builds a lower triangular matrix from its n * (n + 1) / 2 stored elements.
  static MATRIX* Packed(std::int64_t n, V values) { return Mat(language::kShapePacked, n, n, std::move(values)); }
  // The flag is set on a clone, so the matrix passed in keeps its own orientation.
  static MATRIX* Transposed(MATRIX* m) {
    MATRIX* t = m->Clone(true);
    t->SetTransposed(true);
    return t;
  }
};

const V kL = {2, 1, 3, 4, -1, 5};  // lower triangle by rows
const V kS = {4, 1, 3, 2, 0, 5};   // packed SYMMETRIC

TEST_F(VectorisationTest, TriangularFactorsAndImpulseResponses) {
  Arr(Packed(3, kL));
  ExpectNumpy(ArrayOf(281), "ltinv_L");
  Arr(Packed(3, kL));
  // L L' is symmetric by construction and must be returned in that shape, not as a full matrix.
  MATRIX* outer = ArrayOf(280);
  EXPECT_EQ(outer->Shape(), language::kShapeSymmetric);
  ExpectNumpy(outer, "ltouterxx_L");
  Arr(Sym(3, kS));
  MATRIX* girf = ArrayOf(200);
  // Unlike a Cholesky factor, this factor is not triangular, so it needs full storage even though
  // its operand is packed.
  EXPECT_EQ(girf->Shape(), language::kShapeRectangular);
  ExpectNumpy(girf, "girf_S");
  // Only the shape decides: a square RECTANGULAR matrix is refused with 607, and the message names
  // the function.
  Arr(Rect(2, 2, kC));
  std::string text;
  EXPECT_EQ(ErrorOf(200, &text), 607);
  EXPECT_NE(text.find("%GIRFMATRIX"), std::string::npos) << text;
}

TEST_F(VectorisationTest, AdjointPatchAndTransitionReduction) {
  MATRIX* z = MATRIX::CreateOfType(language::kTypeRectComplex);
  const V parts = {1, 2, 0, 0.5, 2, 0, 3, -1, 0, -1, 4, 0};  // 2 x 3, column-major (re, im)
  std::copy(parts.begin(), parts.end(), static_cast<double*>(MATRIX::Dimension(z, 2, 3)));
  Arr(z);
  MATRIX* adj = ArrayOf(314);
  ASSERT_EQ(adj->Rows(), 3);
  ASSERT_EQ(adj->Cols(), 2);
  const Reference& ref = Numpy("cxadj_Z");
  const auto* d = static_cast<const double*>(adj->RawData());
  // Taking the adjoint only moves elements and flips the signs of imaginary parts, so the values
  // are compared exactly. The twelve doubles are six complex elements.
  for (int k = 0; k < 12; ++k) EXPECT_EQ(d[k], ref.values[k]) << k;

  MATRIX* holes = Mat(language::kShapeRectangular, 2, 2, {1, NA, NA, 4}, -1);  // a variable
  Arr(holes);
  // Both missing elements are replaced by zero, but in a new array. Since the operand is a
  // variable, patching in place would change it for the rest of the program.
  EXPECT_EQ(Values(ArrayOf(279)), (V{1, 0, 0, 4}));
  EXPECT_FALSE(runtime::IsValidValue(Stored(holes)[1])) << "the variable itself is unchanged";

  // Each column holds the probabilities of leaving one state and sums to one, so the last row
  // carries no information and can be dropped.
  const V p = {0.9, 0.1, 0.0, 0.2, 0.7, 0.1, 0.3, 0.3, 0.4};
  Arr(Rect(3, 3, p));
  ExpectNumpy(ArrayOf(461), "mspreduce_P");
  Arr(Rect(2, 3, {0.9, 0.1, 0.2, 0.7, 0.3, 0.3}));
  ExpectNumpy(ArrayOf(461), "mspreduce_P");  // already N - 1 x N
  // With 3 rows and 2 columns the matrix is neither N x N nor N - 1 x N.
  Arr(Rect(3, 2, kB));
  EXPECT_EQ(ErrorOf(461), 603);
}

TEST_F(VectorisationTest, KroneckerProductsWithoutForming) {
  const V k = {1, 2, 3, 4, 5, 6, 7, 8};
  // The first operand is 2 x 2 and the second has 4 rows, so the implied identity has order 4 / 2
  // = 2.
  Arr(Rect(2, 2, kC)), Arr(Rect(4, 2, k));
  ExpectNumpy(ArrayOf(215), "kronid_A_K");
  // Here the row count would fit, but the first operand is not square, which is a different error
  // from a row count that does not divide.
  Arr(Rect(2, 3, kB)), Arr(Rect(4, 2, k));
  EXPECT_EQ(ErrorOf(215), 603);
  // (A' kron B) C and (A kron B') X with the transposes as lazy views.
  V c(12), x(12);
  for (int i = 0; i < 12; ++i) c[i] = x[i] = i + 1;
  // The transposed operands change which sizes conform: A' kron B is 6 x 4 and needs a third
  // operand with 4 rows, while A kron B' is 4 x 6 and needs 6.
  Arr(Transposed(Rect(2, 2, kC))), Arr(Rect(3, 2, kB)), Arr(Rect(4, 3, c));
  ExpectNumpy(ArrayOf(216), "kronmult_AtB_C");
  Arr(Rect(2, 2, kC)), Arr(Transposed(Rect(3, 2, kB))), Arr(Rect(6, 2, x));
  ExpectNumpy(ArrayOf(216), "kronmult_ABt_X");
}

TEST_F(VectorisationTest, EliminationAndDuplicationInverses) {
  Int(3);
  ExpectNumpy(ArrayOf(235), "dnninv_3");
  Int(3);
  ExpectNumpy(ArrayOf(236), "lnn_3");
  Int(3);
  ExpectNumpy(ArrayOf(237), "lnnx_3");
  // DNNINV(3) DNN(3) is the identity of order 6.
  Int(3);
  MATRIX* inverse = ArrayOf(235);
  Int(3);
  MATRIX* duplication = ArrayOf(234);
  // The order matters: the inverse is 6 x 9 and the duplication matrix 9 x 6, so this product has
  // order 6. The opposite product is 9 x 9 with rank 6 and cannot be an identity.
  Arr(inverse), Arr(duplication);
  const V product = Values(ArrayOf(500));
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) EXPECT_EQ(product[i + 6 * j], i == j ? 1.0 : 0.0) << i << "," << j;
  Int(0);
  EXPECT_EQ(ErrorOf(236), 608);
}

// Fills of a 20000-element target: lognormal mean and standard deviation within a few
// standard errors; truncated normals inside their bounds with the closed-form mean.
TEST_F(VectorisationTest, RandomFillsHaveTheirMomentsAndBounds) {
  // Stands in for the words after the fill, with the array store in second place. The program
  // counter is set to it again before each fill.
  const std::int64_t after_store[] = {598, kKeyArrayStore, 0};
  constexpr int kN = 20000;
  numerics::ResetRandomGenerator(11);
  MATRIX* logn = Vec(V(kN, 0.0));
  Target(logn);
  // The operands are the mean and standard deviation of the lognormal variable itself, not of its
  // logarithm, as the checks on the raw draws show.
  Real(2.0), Real(1.0);
  ProgramCounter() = after_store;
  ArrayOf(434);
  double sum = 0, squares = 0;
  for (double v : Stored(logn)) sum += v, squares += v * v;
  const double mean = sum / kN, sd = std::sqrt(squares / kN - mean * mean);
  // The standard error of the mean is 1 / sqrt(20000), about 0.007, so the margin is roughly four
  // of them.
  EXPECT_NEAR(mean, 2.0, 0.03);
  EXPECT_NEAR(sd, 1.0, 0.05);

  MATRIX* trunc = Vec(V(kN, 0.0));
  Target(trunc);
  // The operands are mean, standard deviation, lower bound and upper bound; a missing bound means
  // no limit on that side.
  Real(0.0), Real(1.0), Real(0.0), Real(NA);  // the positive half of N(0, 1)
  ProgramCounter() = after_store;
  ArrayOf(438);
  sum = 0;
  for (double v : Stored(trunc)) {
    EXPECT_GE(v, 0.0);
    sum += v;
  }
  EXPECT_NEAR(sum / kN, std::sqrt(2.0 / M_PI), 0.02);  // half-normal mean
  // A negative standard deviation is refused with 608.
  Real(2.0), Real(-1.0);
  EXPECT_EQ(ErrorOf(434), 608);
}

TEST_F(VectorisationTest, SortOfTextArray) {
  MATRIX* texts = MATRIX::CreateOfType(language::kTypeVectorString);
  auto* d = static_cast<char*>(MATRIX::Dimension(texts, 4, 1));
  const char* words[] = {"pear", "Apple", "fig", "apple"};
  // Elements lie ElementSize() bytes apart whatever the length of the text, so each word must fit
  // its slot together with the closing zero.
  for (int k = 0; k < 4; ++k) std::strcpy(d + k * texts->ElementSize(), words[k]);
  Arr(texts);
  MATRIX* sorted = ArrayOf(299);
  ASSERT_EQ(sorted->ElementCount(), 4);
  std::vector<std::string> got;
  for (int k = 0; k < 4; ++k) got.emplace_back(static_cast<const char*>(sorted->RawData()) + k * sorted->ElementSize());
  EXPECT_EQ(got, (std::vector<std::string>{"Apple", "apple", "fig", "pear"}));  // byte order
}

}  // namespace
}  // namespace quob::interp::testing_support

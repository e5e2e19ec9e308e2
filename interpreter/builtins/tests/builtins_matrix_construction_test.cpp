// Array construction, extraction, placement, block and sequence built-ins.
#include "interpreter/testing/builtins_matrix_fixture.h"

namespace quob::interp::testing_support {
namespace {

using V = std::vector<double>;

// Checks the array built-ins by pushing operands, applying a body by its key and comparing the
// resulting elements, sizes or error codes. Element lists are in column order, for operands and
// results alike, and symmetric arrays list their stored triangle. Target names an array that the
// next evaluation may fill in place; without it a new array is returned. Error cases also look for
// the operator or argument name in the message, and placement tests check that a refused call
// leaves the array as it was.
TEST_F(MatrixBodyTest, IdentityTakesTheTargetShape) {
  MATRIX* sym = Sym(3, {});
  Target(sym);
  Int(3);
  EXPECT_EQ(ArrayOf(197), sym);
  EXPECT_EQ(Stored(sym), (V{1, 0, 1, 0, 0, 1}));
  Int(3);
  MATRIX* fresh = ArrayOf(197);
  EXPECT_EQ(fresh->Shape(), language::kShapeRectangular);
  EXPECT_EQ(Values(fresh), (V{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST_F(MatrixBodyTest, SizedArraysAndTheirErrors) {
  // Zero rows are a valid size, and the column count is kept; the negative size further down is an
  // error.
  Int(0), Int(5);
  MATRIX* empty = ArrayOf(227);
  EXPECT_EQ(empty->Rows(), 0);
  EXPECT_EQ(empty->Cols(), 5);
  Int(2), Int(2), Real(7.5);
  EXPECT_EQ(Values(ArrayOf(229)), (V{7.5, 7.5, 7.5, 7.5}));
  Int(4), Int(2);
  // The first number is the length and the second the position of the 1, counted from 1. Position
  // 4 in length 3 is therefore out of range below.
  EXPECT_EQ(Values(ArrayOf(230)), (V{0, 1, 0, 0}));
  std::string text;
  Int(-1), Int(2);
  EXPECT_EQ(ErrorOf(227, &text), 608);
  EXPECT_NE(text.find("%ZEROS"), std::string::npos) << text;
  Int(3), Int(4);
  EXPECT_EQ(ErrorOf(230), 617);
  Int(5);
  double ss = 0;
  // Only the length of the vector is checked, not its elements: the squares must add up to 1.
  for (double x : Values(ArrayOf(446))) ss += x * x;
  EXPECT_NEAR(ss, 1.0, 1e-12);
}

TEST_F(MatrixBodyTest, VectorForms) {
  Arr(Vec({1, 2, 3, 4, 5, 6, 7})), Int(3);
  std::int64_t rows = 0, cols = 0;
  // Seven elements in columns of three fill two columns, and the seventh element is dropped.
  EXPECT_EQ(Values(ArrayOf(273), &rows, &cols), (V{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(cols, 2);
  Arr(Vec({1, 2, 3})), Int(2);
  // The windows of length 2 overlap: 1 2 and then 2 3.
  EXPECT_EQ(Values(ArrayOf(272)), (V{1, 2, 2, 3}));
  Arr(Vec({2, 5}));
  EXPECT_EQ(Values(ArrayOf(210)), (V{2, 0, 0, 5}));
  std::string text;
  Arr(Rect(2, 2, kC));
  EXPECT_EQ(ErrorOf(210, &text), 603);
  EXPECT_NE(text.find("Nx1 or 1xN"), std::string::npos) << text;
}

TEST_F(MatrixBodyTest, ExtractionRangesAndErrors) {
  MATRIX* b = Rect(3, 2, kB);  // rows (1 2) (3 4) (5 6)
  Arr(b), Int(2);
  EXPECT_EQ(Values(ArrayOf(257)), (V{3, 4}));
  Arr(b), Int(2);
  EXPECT_EQ(Values(ArrayOf(258)), (V{2, 4, 6}));
  Arr(b), Int(2), Int(3), Int(1), Int(1);
  // The bounds are first row, last row, first column, last column, both ends included: rows 2 to 3
  // of column 1.
  EXPECT_EQ(Values(ArrayOf(259)), (V{3, 5}));
  Arr(b);
  // The diagonal of a 3 x 2 array has min(3, 2) = 2 elements.
  EXPECT_EQ(Values(ArrayOf(256)), (V{1, 4}));
  struct Case {
    std::vector<std::int64_t> args;
    int key;
    const char* names;
  } cases[] = {{{0}, 257, "Row"}, {{4}, 257, "Row"}, {{3}, 258, "Column"}, {{3, 2, 1, 1}, 259, "Row"}};
  for (const Case& c : cases) {
    Arr(b);
    for (std::int64_t x : c.args) Int(x);
    std::string text;
    EXPECT_EQ(ErrorOf(c.key, &text), 617) << c.key;
    EXPECT_NE(text.find(c.names), std::string::npos) << text;
    EXPECT_NE(text.find(OperatorDisplayName(c.key)), std::string::npos) << text;
  }
}

TEST_F(MatrixBodyTest, StoredElementsAndReshape) {
  Arr(Sym(3, {1, 2, 3, 4, 5, 6}));
  // The symmetric array gives its 6 stored elements, not the 9 of the full square.
  EXPECT_EQ(Values(ArrayOf(270)), (V{1, 2, 3, 4, 5, 6}));
  MATRIX* b = Rect(2, 3, {1, 2, 3, 4, 5, 6});
  b->SetTransposed(true);  // the value is 3 x 2: column-major order of the value
  Arr(b);
  EXPECT_EQ(Values(ArrayOf(271)), (V{1, 3, 5, 2, 4, 6}));
  Arr(Rect(2, 3, {1, 2, 3, 4, 5, 6})), Int(3), Int(2);
  std::int64_t rows = 0;
  // Reshaping keeps the column order of the elements and changes only the dimensions.
  EXPECT_EQ(Values(ArrayOf(274), &rows), (V{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(rows, 3);
  std::string text;
  // 4 x 2 needs 8 elements and the array has 6; the message reports the number available.
  Arr(Rect(2, 3, {1, 2, 3, 4, 5, 6})), Int(4), Int(2);
  EXPECT_EQ(ErrorOf(274, &text), 603);
  EXPECT_NE(text.find("Number of Elements=6"), std::string::npos) << text;
}

TEST_F(MatrixBodyTest, PlacementChangesTheArray) {
  MATRIX* m = Mat(language::kShapeRectangular, 3, 3, V(9, 0.0), -1);
  Arr(m), Int(2), Int(2), Arr(Rect(2, 2, {1, 2, 3, 4}));
  // Placement returns the array it was given, changed in place, and not a copy.
  EXPECT_EQ(ArrayOf(261), m);
  EXPECT_EQ(Values(m), (V{0, 0, 0, 0, 1, 2, 0, 3, 4}));
  std::string text;
  // Two rows starting at row 3 would reach row 4 of a 3 x 3 array.
  Arr(m), Int(3), Int(1), Arr(Rect(2, 2, {9, 9, 9, 9}));
  EXPECT_EQ(ErrorOf(261, &text), 617);
  EXPECT_EQ(Values(m), (V{0, 0, 0, 0, 1, 2, 0, 3, 4})) << "checked before writing";
  MATRIX* v = Vec({0, 0, 0, 0});
  Arr(v), Int(2), Arr(Vec({7, 8}));
  ArrayOf(262);
  EXPECT_EQ(Stored(v), (V{0, 7, 8, 0}));
  // Two elements starting at position 4 would end at 5, beyond the length of 4.
  Arr(v), Int(4), Arr(Vec({7, 8}));
  EXPECT_EQ(ErrorOf(262), 617);
}

TEST_F(MatrixBodyTest, ScalingSelectionAndBlocks) {
  Arr(Rect(2, 2, {1, 2, 3, 4})), Arr(Vec({2, 4}));
  // The factors apply to columns: 1 and 2 are doubled, 3 and 4 multiplied by 4. Key 255 divides
  // the columns in the same way.
  EXPECT_EQ(Values(ArrayOf(254)), (V{2, 4, 12, 16}));
  Arr(Rect(2, 2, {1, 2, 3, 4})), Arr(Vec({2, 4}));
  EXPECT_EQ(Values(ArrayOf(255)), (V{0.5, 1, 0.75, 1}));
  Arr(Rect(2, 2, {1, 2, 3, 4})), Arr(Vec({2, 4, 1}));
  EXPECT_EQ(ErrorOf(254), 602);
  Arr(Rect(4, 1, {10, 20, 30, 40})), Arr(Vec({1, NA, 0, 2}));
  // A row is kept where its selector is neither zero nor missing, so 2 selects just as 1 does.
  EXPECT_EQ(Values(ArrayOf(222)), (V{10, 40}));
  // %BLOCKDIAG of a SYMMETRIC 2 x 2 and a 1 x 3.
  MATRIX* blocks = MATRIX::CreateOfType(language::kTypeVectorRectReal);
  MATRIX::Dimension(blocks, 2, 1);
  auto* first = static_cast<MATRIX*>(mx::ObjectElement(blocks, 0));
  auto* second = static_cast<MATRIX*>(mx::ObjectElement(blocks, 1));
  OperandView sym;
  MatrixOperandView(&sym, Sym(2, {1, 2, 3}));
  AssignArrayFromView(first, sym);
  *static_cast<double*>(MATRIX::Dimension(second, 1, 3)) = 7;
  static_cast<double*>(second->RawData())[1] = 8, static_cast<double*>(second->RawData())[2] = 9;
  Arr(blocks);
  std::int64_t rows = 0, cols = 0;
  // Read in threes, these are the five columns: two from the symmetric block, padded with a zero
  // below, then three holding 7, 8 and 9 in the last row.
  EXPECT_EQ(Values(ArrayOf(268), &rows, &cols), (V{1, 2, 0, 2, 3, 0, 0, 0, 7, 0, 0, 8, 0, 0, 9}));
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(cols, 5);
}

TEST_F(MatrixBodyTest, BlockGlueAndSplit) {
  MATRIX* grid = MATRIX::CreateOfType(ArrayTypeId(language::kShapeRectangular, language::kTypeRectReal));
  MATRIX::Dimension(grid, 2, 2);
  const std::int64_t sizes[4][2] = {{2, 1}, {3, 1}, {2, 4}, {3, 4}};  // (0,0), (1,0), (0,1), (1,1)
  for (int k = 0; k < 4; ++k) {
    auto* block = static_cast<MATRIX*>(mx::ObjectElement(grid, k));
    auto* d = static_cast<double*>(MATRIX::Dimension(block, sizes[k][0], sizes[k][1]));
    // Filling a block with its own number shows from a glued element which block it came from.
    for (std::int64_t e = 0; e < sizes[k][0] * sizes[k][1]; ++e) d[e] = k + 1;
  }
  Arr(grid);
  std::int64_t rows = 0, cols = 0;
  const V glued = Values(ArrayOf(267), &rows, &cols);
  // Heights add down a block column, 2 + 3, and widths along a block row, 1 + 4.
  EXPECT_EQ(rows, 5);
  EXPECT_EQ(cols, 5);
  EXPECT_EQ(glued[0], 1);
  // Index 4 ends the first column, in the lower left block, and index 5 starts the second column,
  // in the upper right block. Index 24 is the last element of all.
  EXPECT_EQ(glued[4], 2);
  EXPECT_EQ(glued[5], 3);
  EXPECT_EQ(glued[24], 4);
  // The lower right block now has 2 rows beside a neighbour with 3, so the block row no longer
  // fits together.
  MATRIX::Dimension(static_cast<MATRIX*>(mx::ObjectElement(grid, 3)), 2, 4);
  Arr(grid);
  EXPECT_EQ(ErrorOf(267), 615);
  // %BLOCKSPLIT only as the right side of an assignment.
  MATRIX* sizes_vec = IntArray(language::kTypeVectorInteger, 2, 1, {1, 2});
  Arr(Rect(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9})), Arr(sizes_vec);
  std::string text;
  EXPECT_EQ(ErrorOf(269, &text), 604);
  EXPECT_NE(text.find("%BLOCKSPLIT"), std::string::npos);
  Target(grid);
  Arr(Rect(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9})), Arr(sizes_vec);
  EXPECT_EQ(ArrayOf(269), grid);
  // One size list, 1 and 2, cuts both rows and columns. The blocks of grid are resized to match:
  // this one was 3 x 1 and becomes 2 x 1.
  EXPECT_EQ(Values(static_cast<MATRIX*>(mx::ObjectElement(grid, 1))), (V{2, 3}));       // block (2, 1)
  EXPECT_EQ(Values(static_cast<MATRIX*>(mx::ObjectElement(grid, 3))), (V{5, 6, 8, 9}));  // block (2, 2)
}

TEST_F(MatrixBodyTest, IntegerSequences) {
  struct Case {
    std::int64_t a, b;
    std::vector<std::int64_t> want;
  } cases[] = {{5, 2, {5, 4, 3, 2}}, {3, 3, {3}}, {-1, 1, {-1, 0, 1}}};
  for (const Case& c : cases) {
    Int(c.a), Int(c.b);
    EvalSlot* s = Apply(370);
    EXPECT_EQ(s->type, language::kTypeVectorInteger);
    auto* m = static_cast<MATRIX*>(s->address);
    const auto* d = static_cast<const std::int64_t*>(m->RawData());
    EXPECT_EQ(std::vector<std::int64_t>(d, d + m->ElementCount()), c.want);
  }
}

}  // namespace
}  // namespace quob::interp::testing_support

// MATRIX dimensioning, checks, addressing and the packed-storage routines.
#include "language/matrix.h"

#include <gtest/gtest.h>

#include "language/language_reset.h"
#include "language/packed_index.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/tests/test_support.h"
#include "language/type_table.h"
#include "language/variable_factory.h"
#include "runtime/missing_value.h"

namespace quob::language {
namespace {

using testing::ErrorNumberOf;

// Covers matrices from dimensioning to element addresses, numbered errors and cloning, and then
// the free functions for packed storage. Subscripts of the addressing calls start at 1, whereas
// the packed index functions count from 0. Full matrices are stored by column and symmetric ones
// as a packed lower triangle by rows, so many expected values are positions worked out from those
// two layouts.
class MatrixTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetLanguageState(); }
  static MATRIX* Make(std::int64_t type, int owner) { return static_cast<MATRIX*>(CreateVariable(type, owner)); }
};

TEST_F(MatrixTest, VectorAskedAsARowBecomesAColumnOfMissingValues) {
  MATRIX* v = Make(kTypeVectorReal, kOwnerPermanent);
  // A vector has one column, so a request for 1 by 5 is turned into 5 by 1.
  auto* data = static_cast<double*>(MATRIX::Dimension(v, 1, 5));
  EXPECT_EQ(v->Rows(), 5);
  EXPECT_EQ(v->Cols(), 1);
  EXPECT_EQ(v->ElementCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(runtime::IsValidValue(data[i]));
  // The matrix counts as complete only once no element is missing, hence the fill between the two
  // checks.
  EXPECT_FALSE(v->IsComplete());
  for (int i = 0; i < 5; ++i) data[i] = i;
  EXPECT_TRUE(v->IsComplete());
}

TEST_F(MatrixTest, RedimensioningKeepsPermanentStorageOfTheSameCount) {
  MATRIX* p = Make(kTypeRectReal, kOwnerPermanent);
  void* block = MATRIX::Dimension(p, 3, 4);
  static_cast<double*>(block)[0] = 9.0;
  // 3 * 4 and 2 * 6 both need 12 elements, so the permanent matrix keeps its block and contents.
  // The temporary one below gets a new block of missing values.
  EXPECT_EQ(MATRIX::Dimension(p, 2, 6), block);
  EXPECT_EQ(static_cast<double*>(block)[0], 9.0);
  MATRIX* t = Make(kTypeRectReal, 0);
  void* temp_block = MATRIX::Dimension(t, 3, 4);
  auto* fresh = static_cast<double*>(MATRIX::Dimension(t, 2, 6));
  EXPECT_NE(fresh, temp_block);
  EXPECT_FALSE(runtime::IsValidValue(fresh[0]));
}

TEST_F(MatrixTest, ShapesCountAndAddressElements) {
  EXPECT_EQ(ElementCountOf(3, 0, kShapeVector), 0);
  EXPECT_EQ(ElementCountOf(1, 7, kShapeVector), 7);
  EXPECT_EQ(ElementCountOf(3, 4, kShapeRectangular), 12);
  // A packed 4 by 4 holds 4 * 5 / 2 = 10 elements.
  EXPECT_EQ(ElementCountOf(4, 4, kShapePacked), 10);
  MATRIX* s = Make(kTypeSymReal, kOwnerPermanent);
  auto* data = static_cast<double*>(MATRIX::Dimension(s, 3, 3));
  EXPECT_EQ(s->ElementCount(), 6);
  EXPECT_EQ(MATRIX::SymmetricElementAddress(s, 1, 3), &data[5 - 2]);  // (3,1): 3*2/2 + 1 - 1
  EXPECT_EQ(MATRIX::SymmetricElementAddress(s, 3, 1), MATRIX::SymmetricElementAddress(s, 1, 3));
  EXPECT_EQ(MATRIX::SymmetricElementAddress(s, 3, 3), &data[5]);
  // Subscripts outside the dimensions give a null address instead of an error.
  EXPECT_EQ(MATRIX::SymmetricElementAddress(s, 4, 1), nullptr);
  MATRIX* r = Make(kTypeRectReal, kOwnerPermanent);
  auto* rd = static_cast<double*>(MATRIX::Dimension(r, 2, 3));
  // Stored by column with two rows, element (2,3) is at (3 - 1) * 2 + (2 - 1) = 5.
  EXPECT_EQ(MATRIX::RectElementAddress(r, 2, 3), &rd[5]);
  // The flag swaps the subscripts and their limits but moves no data: (3,2) now reaches the same
  // element, and (2,3) is out of range.
  r->SetTransposed(true);
  EXPECT_EQ(MATRIX::RectElementAddress(r, 3, 2), &rd[5]);
  EXPECT_EQ(MATRIX::RectElementAddress(r, 2, 3), nullptr);
  EXPECT_EQ(MATRIX::RectElementAddress(r, 0, 1), nullptr);
}

TEST_F(MatrixTest, ChecksRaiseNumberedErrors) {
  MATRIX* r = Make(kTypeRectReal, kOwnerPermanent);
  EXPECT_EQ(ErrorNumberOf([&] { MATRIX::Data(r, 2, 3); }), 601);
  MATRIX::Dimension(r, 2, 3);
  EXPECT_EQ(ErrorNumberOf([&] { MATRIX::Data(r, 2, 3); }), 0);
  // 3 by 2 has as many elements as 2 by 3, yet it is refused: Data compares the dimensions, not
  // the count.
  EXPECT_EQ(ErrorNumberOf([&] { MATRIX::Data(r, 3, 2); }), 605);
  // DataAtLeast looks at the count alone, and 7 is more than the 6 elements present.
  EXPECT_EQ(ErrorNumberOf([&] { MATRIX::DataAtLeast(r, 7); }), 605);
  EXPECT_EQ(ErrorNumberOf([&] { MATRIX::Dimension(nullptr, 2, 2); }), 615);
  EXPECT_EQ(ErrorNumberOf([&] { MATRIX::Dimension(r, -1, 2); }), 615);
  MATRIX* v = Make(kTypeVectorReal, kOwnerPermanent);
  MATRIX::Dimension(v, 4, 1);
  // For this vector a column count of 0 is accepted in place of 1.
  EXPECT_EQ(ErrorNumberOf([&] { MATRIX::Data(v, 4, 0); }), 0);
  MATRIX* s = Make(kTypeSymReal, kOwnerPermanent);
  MATRIX::Dimension(s, 3, 3);
  EXPECT_EQ(ErrorNumberOf([&] { MATRIX::DataForShape(s, 3, 3); }), 0);
  EXPECT_EQ(ErrorNumberOf([&] { MATRIX::Data(s, 3, 2); }), 605);
}

TEST_F(MatrixTest, SeriesElementsAreNamedAndNumbered) {
  MATRIX* v = Make(kTypeVectorSeriesReal, kOwnerPermanent);
  v->SetName("V");
  // Taken before dimensioning, which creates the three series and gives them consecutive numbers
  // from here on.
  const std::int64_t before = RealSeriesCount();
  auto* data = static_cast<unsigned char*>(MATRIX::Dimension(v, 3, 1));
  for (int k = 0; k < 3; ++k) {
    // The series lie inside the matrix's data block, so the next one is found by stepping
    // ElementSize bytes, not by following a pointer.
    auto* s = reinterpret_cast<SERIES*>(data + k * v->ElementSize());
    EXPECT_EQ(std::string(s->Name()), "V(" + std::to_string(k + 1) + ")");
    EXPECT_EQ(s->Number(), before + k);
    EXPECT_EQ(GetSeriesByNumber(before + k), s);
  }
  MATRIX::Dimension(v, 1, 1);  // the old elements leave the table
  EXPECT_EQ(GetSeriesByNumber(before + 1), nullptr);
}

TEST_F(MatrixTest, CloneSharesOrCopiesData) {
  MATRIX* r = Make(kTypeRectReal, kOwnerPermanent);
  auto* d = static_cast<double*>(MATRIX::Dimension(r, 2, 2));
  d[0] = 1.5;
  MATRIX* header = r->Clone(true);
  MATRIX* full = r->Clone(false);
  // Clone(true) makes a new header over the same data, so a write through one shows in the other;
  // Clone(false) copies the elements.
  EXPECT_EQ(header->RawData(), d);
  EXPECT_NE(full->RawData(), d);
  EXPECT_EQ(static_cast<double*>(full->RawData())[0], 1.5);
  MATRIX* scalar = MakeScalarMatrix(3.25);
  EXPECT_STREQ(scalar->Name(), "Scalar");
  EXPECT_EQ(*static_cast<double*>(MATRIX::Data(scalar, 1, 1)), 3.25);
}

TEST(PackedIndex, RowsAndColumns) {
  // Row i starts at i * (i + 1) / 2: index 4 is 3 + 1, that is row 2, column 1.
  const std::int64_t expected[][2] = {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 2}, {3, 0}};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(PackedRow(k), expected[k][0]) << k;
    EXPECT_EQ(PackedColumn(k), expected[k][1]) << k;
  }
  for (std::int64_t i = 0; i < 3000; ++i)  // the last index of every row stays in its row
    for (std::int64_t j : {std::int64_t{0}, i}) {
      ASSERT_EQ(PackedRow(PackedIndex(i, j)), i);
      ASSERT_EQ(PackedColumn(PackedIndex(i, j)), j);
    }
}

TEST(PackedIndex, PackUnpackAndIdentities) {
  const double packed[] = {1, 2, 3, 4, 5, 6};  // rows (1), (2 3), (4 5 6)
  double full[9];
  UnpackSymmetric(packed, full, 3);
  // Each packed element off the diagonal is written twice: the 4 of row 3 appears at positions 2
  // and 6.
  const double expected[] = {1, 2, 4, 2, 3, 5, 4, 5, 6};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(full[k], expected[k]);
  double big[16] = {};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) big[(j + 1) * 4 + i + 1] = full[j * 3 + i];
  double repacked[6];
  PackSymmetricBlock(big, repacked, 3, 4, 1);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(repacked[k], packed[k]);
  double id[6];
  PackedIdentity(id, 3);
  const double pid[] = {1, 0, 1, 0, 0, 1};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(id[k], pid[k]);
  double sq[4];
  SquareIdentity(sq, 2);
  EXPECT_EQ(sq[0] + sq[3], 2.0);
  EXPECT_EQ(sq[1] + sq[2], 0.0);
  const double a[] = {1, 2, 3, 4, 5, 6};  // 2 x 3 column-major
  double t[6];
  TransposeCopy(a, t, 2, 3);
  // The columns (1 2), (3 4), (5 6) become the rows, so the result stored by column is 1 3 5, then
  // 2 4 6.
  const double at[] = {1, 3, 5, 2, 4, 6};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(t[k], at[k]);
}

TEST(PackedIndex, SweepPivot) {
  double a[] = {4, 2, 2, 3};
  // Source and target are the same array. The pivot 4 becomes 1/4, its column is divided by -4,
  // its row by 4, and the last element is 3 - 2 * 2 / 4 = 2.
  EXPECT_FALSE(SweepPivot(a, a, 2, 0));
  const double expected[] = {0.25, -0.5, 0.5, 2.0};  // column-major [[0.25, 0.5], [-0.5, 2]]
  for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(a[k], expected[k]);
  // A zero, negative or tiny pivot makes the sweep return true: the pivot's row and column are set
  // to 0 and the remaining element keeps its 3.
  for (double pivot : {0.0, -1.0, 1e-21}) {
    double b[] = {pivot, 2, 2, 3};
    double r[4];
    EXPECT_TRUE(SweepPivot(r, b, 2, 0));
    EXPECT_EQ(r[0], 0.0);
    EXPECT_EQ(r[1], 0.0);
    EXPECT_EQ(r[2], 0.0);
    EXPECT_EQ(r[3], 3.0);
  }
  double c[] = {1, 2, 3, 4};
  // Pivot 2 lies outside a 2 by 2 matrix, whose pivots are 0 and 1; the call returns false and the
  // checked element is unchanged.
  EXPECT_FALSE(SweepPivot(c, c, 2, 2));
  EXPECT_EQ(c[1], 2.0);
}

}  // namespace
}  // namespace quob::language

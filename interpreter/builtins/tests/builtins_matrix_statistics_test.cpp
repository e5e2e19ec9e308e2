// Statistics, sorting, order statistics and annuity built-ins.
#include <cmath>

#include "interpreter/testing/builtins_matrix_fixture.h"

namespace quob::interp::testing_support {
namespace {

using V = std::vector<double>;

TEST_F(MatrixBodyTest, InnerProductsAndMoments) {
  // A pair with a missing element is left out of the inner product: 1 * 2 + 3 * 4 = 14.
  Arr(Vec({1, NA, 3})), Arr(Vec({2, 5, 4}));
  EXPECT_EQ(RealOf(286), 14.0);
  Arr(Vec({1, NA, 3})), Arr(Vec({2, 5, 4}));
  // The correlation does not follow the inner product here. The two complete pairs lie on a
  // straight line and would give 1, yet the result is missing.
  EXPECT_FALSE(runtime::IsValidValue(RealOf(288)));
  // The sum of squares covers the full matrix, so the packed off-diagonal element counts twice: 1
  // + 2 * 4 + 9 = 18.
  Arr(Sym(2, {1, 2, 3}));
  EXPECT_EQ(RealOf(221), 18.0);
  // The largest change is relative for large elements and absolute for those below one: 1 / 100 =
  // 0.01 against 0.2. A purely relative measure would give 0.2 / 0.5 = 0.4.
  Arr(Vec({100, 0.5})), Arr(Vec({101, 0.7}));
  EXPECT_NEAR(RealOf(307), 0.2, 1e-12);
  Arr(Vec({1, 2, 3})), Arr(Vec({2, 1, 5}));
  EXPECT_NEAR(RealOf(287), Expected("cov_vw").values[0], 1e-12);
  Arr(Vec({1, 2, 3})), Arr(Vec({2, 1, 5}));
  EXPECT_NEAR(RealOf(288), Expected("corr_vw").values[0], 1e-12);
  Arr(Vec({1, 2, 3})), Arr(Vec({1, 2, 3}));
  // The divisor is the number of elements, 3, and not 2: the squared deviations 1 + 0 + 1 give 2 /
  // 3.
  EXPECT_NEAR(RealOf(287), 2.0 / 3.0, 1e-12);
  // A constant vector has no variance, so the correlation would divide by zero and is returned as
  // missing.
  Arr(Vec({4, 4, 4})), Arr(Vec({1, 2, 3}));
  EXPECT_FALSE(runtime::IsValidValue(RealOf(288)));
  Arr(Vec({1, 2})), Arr(Vec({3, 4}));
  EXPECT_EQ(RealOf(283), 1 * 9 + 2 * 16.0);
  Arr(Vec({1, 2})), Arr(Vec({1, 2, 3}));
  std::string text;
  EXPECT_EQ(ErrorOf(286, &text), 602);
  EXPECT_NE(text.find("%DOT"), std::string::npos) << text;
}

TEST_F(MatrixBodyTest, RowAndColumnSums) {
  // Stored by columns, the rows are (1 3 5) and (2 4 6); the first call sums down the columns and
  // the second across the rows.
  Arr(Rect(2, 3, {1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Values(ArrayOf(304)), (V{3, 7, 11}));
  Arr(Rect(2, 3, {1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Values(ArrayOf(305)), (V{9, 12}));
}

TEST_F(MatrixBodyTest, SortingAndRanks) {
  Arr(Vec({3, NA, 1, 2}));
  // The missing value goes to the end. It is tested with IsValidValue and kept out of the equality
  // check on the first three.
  const V sorted = Values(ArrayOf(299));
  EXPECT_EQ(V(sorted.begin(), sorted.begin() + 3), (V{1, 2, 3}));
  EXPECT_FALSE(runtime::IsValidValue(sorted[3]));
  Arr(Vec({3, NA, 1, 2}));
  auto* index = ArrayOf(301);
  const auto* d = static_cast<const std::int64_t*>(index->RawData());
  // Positions in the unsorted vector, counted from 1: the smallest value is third, then the fourth
  // and the first, with the missing one last.
  EXPECT_EQ(std::vector<std::int64_t>(d, d + 4), (std::vector<std::int64_t>{3, 4, 1, 2}));
  Arr(Vec({10, 20, 20, 5}));
  // The two twenties would take ranks 3 and 4, so both receive the average 3.5.
  EXPECT_EQ(Values(ArrayOf(300)), (V{2, 3.5, 3.5, 1}));
  // A two-dimensional INTEGER array sorts every element.
  Arr(IntArray(language::kTypeRectInteger, 2, 2, {4, 1, 3, 2}));
  auto* ints = ArrayOf(299);
  ASSERT_EQ(ints->ElementCount(), 4);
  const auto* id = static_cast<const std::int64_t*>(ints->RawData());
  EXPECT_EQ(std::vector<std::int64_t>(id, id + 4), (std::vector<std::int64_t>{1, 2, 3, 4}));
  // Rows sorted by column 2 descending, then column 1.
  Arr(Rect(3, 2, {1, 2, 3, 5, 9, 5})), Arr(IntArray(language::kTypeVectorInteger, 2, 1, {-2, 1}));
  EXPECT_EQ(Values(ArrayOf(303)), (V{2, 1, 3, 9, 5, 5}));
  Arr(Rect(3, 2, {3, 1, 2, 0, 0, 0})), Int(3);
  testing::MessageCapture capture;
  ArrayOf(302);
  EXPECT_EQ(runtime::LastErrorNumber, 616);
}

TEST_F(MatrixBodyTest, Fractiles) {
  Arr(Vec({5, 1, 4, 2, 3})), Arr(Vec({0.5, 0.1}));
  const V f = Values(ArrayOf(297));
  EXPECT_NEAR(f[0], 3.0, 1e-12);
  // Fractiles are interpolated between order statistics: 0.1 falls at position 1 + 0.1 * (5 - 1) =
  // 1.4 of the sorted values 1 to 5.
  EXPECT_NEAR(f[1], 1.4, 1e-12);
  // The second vector holds weights. They add up to 4 and half of that is reached by the first two
  // elements, 1 + 1 = 2, so the result is 2.
  Arr(Vec({1, 2, 3})), Arr(Vec({1, 1, 2})), Arr(Vec({0.5}));
  EXPECT_EQ(Values(ArrayOf(298)), (V{2}));
  Arr(Vec({NA, NA})), Arr(Vec({0.5}));
  EXPECT_FALSE(runtime::IsValidValue(Values(ArrayOf(297))[0]));
  Arr(Vec({1, 2, 3})), Arr(Vec({1, 1})), Arr(Vec({0.5}));
  EXPECT_EQ(ErrorOf(298), 602);
}

TEST_F(MatrixBodyTest, BinsAndAnnuities) {
  struct Case {
    double x;
    std::int64_t bin;
  } cases[] = {{2.5, 2}, {0, 0}, {NA, 0}, {3, 3}, {99, 3}};
  for (const Case& c : cases) {
    Real(c.x), Arr(Vec({1, 2, 3}));
    EvalSlot* s = Apply(306);
    EXPECT_EQ(s->type, language::kTypeInteger);
    EXPECT_EQ(s->integer, c.bin) << c.x;
  }
  // Present value of twelve payments of one at 1 percent, about 11.255. The payment that repays
  // 1000 is then 1000 / 11.255 = 88.85.
  const double factor = (1 - std::pow(1.01, -12)) / 0.01;
  Real(1000), Real(0.01), Real(12);
  EXPECT_NEAR(RealOf(108), 1000 / factor, 1e-9);
  EXPECT_NEAR(1000 / factor, 88.85, 0.01);
  Real(1000), Real(0.01), Real(-12);
  // A negative number of periods swaps discounting for compounding, which gives about 12682.5.
  EXPECT_NEAR(RealOf(107), -((1 - std::pow(1.01, 12)) / 0.01 * 1000), 1e-6);
  // A rate of zero would divide by zero in the annuity formula; the built-in returns a missing
  // value.
  Real(1000), Real(0), Real(12);
  EXPECT_FALSE(runtime::IsValidValue(RealOf(107)));
}

}  // namespace
}  // namespace quob::interp::testing_support

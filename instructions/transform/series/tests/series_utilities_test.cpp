// The series utilities: element-wise loops and their set-up, fills and seasonal dummies,
// SAMPLE, ORDER, TABLE, CLEAR and MAKE.
#include "instructions/transform/series/clear_make.h"
#include "instructions/transform/series/element_instructions.h"
#include "instructions/transform/series/sample_order.h"
#include "instructions/transform/series/series_fill.h"
#include "instructions/transform/series/smpl_instruction.h"
#include "instructions/transform/statistics/table_instruction.h"
#include "instructions/transform/tests/transform_test_util.h"
#include "language/matrix.h"
#include "language/series_tables.h"
#include "language/working_calendar.h"

namespace quob::transform::testing {
namespace {

class ArithmeticTest : public TransformTest {};

// Runs the real loops on plain arrays without any series. A missing input gives a missing output
// at its own position only.
TEST_F(ArithmeticTest, RealLoops) {
  const double a[] = {1, kNA, 2, 4};
  const double b[] = {2, 1, 0, 0};
  double out[4];
  struct Case {
    RealOperation op;
    bool standardize;
    std::vector<double> expected;  // kNA where missing
  };
  // Accumulation passes over the missing value, so 1, 2, 4 sum to 1, 3, 7. Standardizing divides
  // by the final sum 7, which makes the last value 1.
  const Case cases[] = {
      {RealOperation::kAccumulate, false, {1, kNA, 3, 7}},
      {RealOperation::kAccumulate, true, {1.0 / 7, kNA, 3.0 / 7, 1}},
      {RealOperation::kSqrt, false, {1, kNA, std::sqrt(2.0), 2}},
      {RealOperation::kSubtract, false, {-1, kNA, 2, 4}},
      {RealOperation::kDivide, false, {0.5, kNA, kNA, kNA}},  // x/0 is infinite: missing
      {RealOperation::kMultiply, false, {2, kNA, 0, 0}},
  };
  for (const Case& c : cases) {
    RealSeriesOperation r;
    r.count = 4;
    r.target = out;
    r.first = a;
    r.second = b;
    r.standardize = c.standardize;
    RunRealOperation(c.op, r);
    for (int k = 0; k < 4; ++k) {
      // An expected missing value is checked through IsNA, the others by comparison as doubles.
      if (IsNA(c.expected[k])) EXPECT_TRUE(IsNA(out[k])) << static_cast<int>(c.op) << " " << k;
      else EXPECT_DOUBLE_EQ(out[k], c.expected[k]) << static_cast<int>(c.op) << " " << k;
    }
  }
  // A sum of zero leaves the running sums unscaled; a masked position is untouched.
  const double z[] = {1, -1, 5};
  // The mask leaves out the 5, so the final sum is 1 - 1 = 0 and dividing by it is avoided: the
  // sums stay 1 and 0. The 9 in t[2] shows that the masked position was not written.
  const std::int16_t mask[] = {1, 1, 0};
  double t[] = {9, 9, 9};
  RealSeriesOperation r;
  r.count = 3, r.target = t, r.first = z, r.mask = mask, r.standardize = true;
  RunRealOperation(RealOperation::kAccumulate, r);
  EXPECT_EQ(t[0], 1.0);
  EXPECT_EQ(t[1], 0.0);
  EXPECT_EQ(t[2], 9.0);
}

// Complex values are stored as real and imaginary pairs: a holds 1 + 2i and 3 - i, b holds 0 and 1
// + i. The count of 2 therefore covers arrays of four doubles.
TEST_F(ArithmeticTest, ComplexLoops) {
  const double a[] = {1, 2, 3, -1};
  const double b[] = {0, 0, 1, 1};
  double out[4];
  ComplexSeriesOperation c{2, out, a, b, 2.0};
  RunComplexOperation(ComplexOperation::kDivide, c);
  EXPECT_EQ(out[0], 0.0);  // divided by 0 + 0i
  EXPECT_EQ(out[1], 0.0);
  EXPECT_DOUBLE_EQ(out[2], 1.0);  // (3 - i) / (1 + i) = 1 - 2i
  EXPECT_DOUBLE_EQ(out[3], -2.0);
  // Passing a as both operands multiplies each value by its own conjugate: 1 + 4 = 5 with a zero
  // imaginary part.
  ComplexSeriesOperation self{2, out, a, a, 1.0};
  RunComplexOperation(ComplexOperation::kConjugateProduct, self);
  EXPECT_DOUBLE_EQ(out[0], 5.0);  // |1 + 2i|^2
  EXPECT_DOUBLE_EQ(out[1], 0.0);
  // The conjugate product left an imaginary part of 0 in out[3], so the -2 checked next comes from
  // this call: the factor 2 times -1.
  RunComplexOperation(ComplexOperation::kScale, c);
  EXPECT_DOUBLE_EQ(out[3], -2.0);
}

TEST_F(ArithmeticTest, ElementWiseInstructionsShiftAndFit) {
  language::SERIES* x = Series("X", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  language::SERIES* y = Series("Y");
  // The target start sets the shift: entry 1 goes to 21 and entry 10 to 30. Entry 20 is not part
  // of the target range and stays missing.
  ElementWise(RealOperation::kMove, x, nullptr, 1, 10, y, 21);  // MOV x 1 10 y 21
  EXPECT_EQ(Values(y, 21, 30), Values(x, 1, 10));
  EXPECT_TRUE(IsNA(y->Value(20)));
  // A series shifted into itself reads its old values.
  ElementWise(RealOperation::kMove, x, nullptr, 1, 5, x, 3);
  // Entries 3..7 receive the old entries 1..5. Copying forward in place would read values already
  // overwritten and give 1, 2, 1, 2, 1, 2, 1.
  EXPECT_EQ(Values(x, 1, 7), (std::vector<double>{1, 2, 1, 2, 3, 4, 5}));
  language::SERIES* a = Series("A", {kNA, 4, 6, 8});
  language::SERIES* b = Series("B", {1, 2, 0, 4, 5});
  language::SERIES* c = Series("C");
  // A begins at entry 2 because its first value is missing, and ends at 4, before B does. The
  // common range is 2..4, with differences 4 - 2, 6 - 0 and 8 - 4.
  ElementWise(RealOperation::kSubtract, a, b, kNotGiven, kNotGiven, c, kNotGiven);  // fitted to 2..4
  EXPECT_EQ(c->DefinedFirst(), 2);
  EXPECT_EQ(c->DefinedLast(), 4);
  EXPECT_EQ(Values(c, 2, 4), (std::vector<double>{2, 6, 4}));
  ElementWise(RealOperation::kDivide, a, b, 2, 4, c, kNotGiven);
  // Entry 3 is 6 / 0, which is stored as missing.
  EXPECT_TRUE(IsNA(c->Value(3)));
  struct Case {
    const char* what;
    std::function<void()> call;
    int error;
  };
  // Each case breaks one condition, and its text names the failing case in the output.
  const std::vector<Case> cases = {
      {"no source", [&] { ElementWise(RealOperation::kLog, nullptr, nullptr, 1, 3, c, kNotGiven); }, 506},
      {"inverted", [&] { ElementWise(RealOperation::kLog, x, nullptr, 4, 2, c, kNotGiven); }, 511},
      {"empty source", [&] { ElementWise(RealOperation::kLog, Series("E"), nullptr, kNotGiven, kNotGiven, c, 1); }, 510},
      {"target before entry 1", [&] { ElementWise(RealOperation::kLog, x, nullptr, 2, 4, c, -3); }, 505},
  };
  for (const Case& k : cases) EXPECT_EQ(ErrorOf(k.call), k.error) << k.what;
}

class FillTest : public TransformTest {};

TEST_F(FillTest, UnitsZerosAndSmplMask) {
  Series("D", {1, 0, 1, 1});
  // D is 0 at entry 2, so the default sample runs to entry 4 with entry 2 excluded. FillSeries is
  // then called without ends and takes both the range and the mask from it.
  SetSmpl(kNotGiven, 4, &Formula("D"));
  language::SERIES* u = Series("U");
  FillSeries(u, kNotGiven, kNotGiven, 1.0, "UNITS");
  EXPECT_EQ(u->Value(1), 1.0);
  // The excluded entry is left unwritten, and in a new series that means missing.
  EXPECT_TRUE(IsNA(u->Value(2)));
  EXPECT_EQ(u->Value(4), 1.0);
  FillSeries(nullptr, 1, 2, 0.0, "ZEROS");
  ASSERT_FALSE(Messages().empty());  // warning 403, and nothing else happens
}

// With four periods a year and a start in period 1, entry i falls in period (i - 1) % 4 + 1.
// Period 2 is thus entries 2, 6 and 10.
TEST_F(FillTest, SeasonalDummies) {
  runtime::ECalendar& cal = language::WorkingCalendar();
  cal.calendar_class = runtime::kPerYear;
  cal.frequency = 4;
  cal.start_period = 1;
  language::GetSampleState().default_length = 12;
  language::SERIES* s = Series("S");
  SeasonalPattern pattern;
  pattern.period = 2;
  SeasonalDummy(s, 1, 12, pattern);
  for (std::int64_t i = 1; i <= 12; ++i) EXPECT_EQ(s->Value(i), i % 4 == 2 ? 1.0 : 0.0) << i;
  pattern.centred = true;
  SeasonalDummy(s, 1, 12, pattern);
  // Centring subtracts the mean of the dummy over a year, 1/4: the ones become 0.75 and the zeros
  // -0.25.
  EXPECT_DOUBLE_EQ(s->Value(6), 0.75);
  EXPECT_DOUBLE_EQ(s->Value(7), -0.25);
  language::SERIES* t = Series("T4");
  SeasonalDummy(t, kNotGiven, kNotGiven, {});  // no range: three entries past the default end
  // The default length is 12, so the dummy runs to 12 + 3 = 15. The default pattern marks period
  // 4, which includes entry 4 but not entry 15, a period 3.
  EXPECT_EQ(t->DefinedLast(), 15);
  EXPECT_EQ(t->Value(4), 1.0);
  EXPECT_EQ(t->Value(15), 0.0);
  // A span of 0 is refused with error 1501.
  pattern.span = 0;
  EXPECT_EQ(ErrorOf([&] { SeasonalDummy(s, 1, 4, pattern); }), 1501);
}

class SampleOrderTest : public TransformTest {};

TEST_F(SampleOrderTest, SampleEveryNthIncludedEntry) {
  std::vector<double> v;
  for (int i = 1; i <= 12; ++i) v.push_back(i * 10.0);
  language::SERIES* x = Series("X", v);
  language::SERIES* y = Series("Y");
  // Takes entries 1, 5 and 9 and stores them next to each other from entry 1 of y.
  SampleSeries(x, 1, 12, y, kNotGiven, 4, nullptr);
  EXPECT_EQ(Values(y, 1, 3), (std::vector<double>{10, 50, 90}));
  EXPECT_EQ(Reserved("%NOBS"), 3.0);
  // The step counts entries, excluded or not: 1, 5 and 9 are visited again, 5 is dropped and entry
  // 6 does not replace it. The value of entry 9 moves up to entry 2 of y.
  SampleSeries(x, 1, 12, y, 1, 4, Lambda([](std::int64_t t) { return t == 5 ? 0.0 : 1.0; }));
  EXPECT_EQ(Values(y, 1, 2), (std::vector<double>{10, 90}));
  SampleSeries(x, 1, 12, nullptr, kNotGiven, 3, nullptr);  // into itself, read from a copy
  EXPECT_EQ(Values(x, 1, 4), (std::vector<double>{10, 40, 70, 100}));
}

TEST_F(SampleOrderTest, OrderCarriesRanksAndIndexes) {
  language::SERIES* key = Series("K", {3, 1, kNA, 2});
  language::SERIES* other = Series("O", {30, 10, 99, 20});
  // The key is sorted in place and the listed series are permuted with it, so the pairs 3 and 30,
  // 1 and 10, 2 and 20 stay together.
  OrderSeries(key, 1, 4, {other}, {});
  EXPECT_EQ(Values(key, 1, 2), (std::vector<double>{1, 2}));
  EXPECT_EQ(key->Value(3), 3.0);
  // A missing key sorts to the end and carries its 99 along; %NOBS still counts it.
  EXPECT_TRUE(IsNA(key->Value(4)));
  EXPECT_EQ(Values(other, 1, 4), (std::vector<double>{10, 20, 30, 99}));
  EXPECT_EQ(Reserved("%NOBS"), 4.0);
  // Equal keys keep entry order, also descending.
  language::SERIES* k2 = Series("K2", {5, 7, 5, 7});
  language::SERIES* tag = Series("TAG", {1, 2, 3, 4});
  OrderOptions descending;
  descending.descending = true;
  // The sevens at entries 2 and 4 come first, then the fives at 1 and 3. Simply reversing an
  // ascending order would give 4, 2, 3, 1 and break the order of ties.
  OrderSeries(k2, 1, 4, {tag}, descending);
  EXPECT_EQ(Values(tag, 1, 4), (std::vector<double>{2, 4, 1, 3}));
  language::SERIES* r = Series("R");
  OrderOptions ranks;
  ranks.ranks = r;
  OrderSeries(Series("V", {10, 20, 20, 30}), 1, 4, {}, ranks);
  // The two values of 20 take places 2 and 3, so each gets the average rank 2.5.
  EXPECT_EQ(Values(r, 1, 4), (std::vector<double>{1, 2.5, 2.5, 4}));
}

class TableClearMakeTest : public TransformTest {};

TEST_F(TableClearMakeTest, TableRowsAndMatrix) {
  language::MATRIX* m = language::MATRIX::CreateOfType(language::kTypeRectReal);
  TableOptions options;
  options.matrix = m;
  // The second series has no data, yet it keeps its row with a count of 0, so rows match the list
  // of series by index.
  const std::vector<TableRow> rows =
      ComputeTable(kNotGiven, kNotGiven, {Series("X", {1, 2, 3, 4}), Series("NONE")}, options);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].count, 4);
  EXPECT_DOUBLE_EQ(rows[0].mean, 2.5);
  // The squared deviations of 1, 2, 3, 4 from 2.5 add up to 5, divided by count - 1 = 3.
  EXPECT_DOUBLE_EQ(rows[0].std_error, std::sqrt(5.0 / 3.0));
  EXPECT_EQ(rows[1].count, 0);
  // The extremes are those of X; the empty series after it does not disturb them.
  EXPECT_EQ(Reserved("%MAXIMUM"), 4.0);
  EXPECT_EQ(Reserved("%MINIMUM"), 1.0);
  // Rows are series and columns are statistics. Element (r, c) is at 2 * (c - 1) + (r - 1).
  const auto* data = static_cast<const double*>(m->RawData());
  EXPECT_EQ(data[0], 4.0);          // (1,1): count of X
  EXPECT_EQ(data[2 * 3 + 0], 1.0);  // (1,4): minimum of X, column-major over 2 rows
  EXPECT_TRUE(IsNA(data[2 * 1 + 1]));  // (2,2): mean of a series without data
}

TEST_F(TableClearMakeTest, ClearEmptiesOrZeroes) {
  language::SERIES* x = Series("X", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  // Without zeroing, the storage 1..10 is kept while the defined range is emptied, so each old
  // value reads as missing.
  ClearSeries(x, false, 0);
  EXPECT_EQ(x->StorageFirst(), 1);
  EXPECT_EQ(x->StorageLast(), 10);
  EXPECT_EQ(x->DefinedFirst(), 0);
  EXPECT_TRUE(IsNA(x->Value(7)));
  language::SERIES* z = Series("Z");
  // With the zero flag, the length 5 sizes a series that had no data and fills it with zeros.
  ClearSeries(z, true, 5);
  EXPECT_EQ(Values(z, 1, 5), std::vector<double>(5, 0.0));
}

TEST_F(TableClearMakeTest, MakeFromLaggedSeries) {
  std::vector<double> xs = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const language::SERIES* x = Series("X", xs);
  language::MATRIX* m = language::MATRIX::CreateOfType(language::kTypeRectReal);
  // The lag at entry 1 would need x(0), so the usable range is 2..10 and the matrix has 9 rows.
  // The second column therefore starts at index 9.
  const MakeCounts c = MakeMatrix(m, 1, 10, {{x, 0}, {x, 1}}, {});
  EXPECT_EQ(c.observations, 9);
  EXPECT_EQ(Reserved("%NOBS"), 9.0);
  EXPECT_EQ(Reserved("%NVAR"), 2.0);
  const auto* d = static_cast<const double*>(m->RawData());
  EXPECT_EQ(d[0], 2.0);      // row 1 is entry 2: x(2)
  EXPECT_EQ(d[9 + 0], 1.0);  // and its lag x(1)
  MakeOptions transposed;
  transposed.transpose = true;
  MakeMatrix(m, 1, 10, {{x, 0}, {x, 1}}, transposed);
  EXPECT_EQ(d = static_cast<const double*>(m->RawData()), d);
  // Transposed, variables are rows and observations columns, so the two values of entry 2 lie side
  // by side at indexes 0 and 1.
  EXPECT_EQ(d[1], 1.0);  // (2,1): the lag at entry 2
  Series("S", {1, 4, 0, 16, 1, 1, 1, 1, 1, 1});
  MakeOptions spread;
  // Each row is divided by the square root of S at its entry. S is 0 at entry 3, so that row is
  // dropped and entry 4 moves up to index 2.
  spread.spread = &Formula("S");
  const MakeCounts s = MakeMatrix(m, 1, 10, {{x, 0}}, spread);
  EXPECT_EQ(s.observations, 9);  // entry 3 dropped
  d = static_cast<const double*>(m->RawData());
  EXPECT_DOUBLE_EQ(d[1], 1.0);  // x(2) / sqrt(4)
  EXPECT_DOUBLE_EQ(d[2], 1.0);  // x(4) / sqrt(16)
  // A null target matrix reports 403, as a null target series does in GSET.
  EXPECT_EQ(ErrorOf([&] { MakeMatrix(nullptr, 1, 10, {{x, 0}}, {}); }), 403);
}

}  // namespace
}  // namespace quob::transform::testing

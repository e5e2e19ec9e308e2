// Array queries, array distributions and index draws.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "interpreter/testing/builtins_matrix_fixture.h"
#include "interpreter/builtins/value_query_bodies.h"
#include "language/model.h"
#include "language/parmset.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "numerics/random_generator.h"
#include "runtime/settings/graph_parameter_table.h"
#include "runtime/memory/memory_handle.h"

namespace quob::interp::testing_support {
namespace {

using V = std::vector<double>;
using I = std::vector<std::int64_t>;

class ValueQueryTest : public MatrixBodyTest {
 protected:
  void SetUp() override {
    MatrixBodyTest::SetUp();
    InstallValueQueryBodies();
    language::ResetSeriesTables();  // arrays of series register their series
  }
  std::int64_t IntegerOf(int key) {
    EvalSlot* s = Apply(key);
    EXPECT_EQ(s->type, language::kTypeInteger) << "key " << key;
    return s->integer;
  }
  static I Integers(MATRIX* m) {
    const auto* d = static_cast<const std::int64_t*>(m->RawData());
    return I(d, d + m->ElementCount());
  }
};

TEST_F(ValueQueryTest, GraphParametersAreACopyOfTheCurrentTable) {
  runtime::ResetGraphParameters();
  MATRIX* first = ArrayOf(95);
  EXPECT_EQ(Integers(first), (I{280, 530, 276, 276, 18, 14, 14, 274, 18, 0, 0, 0, 1, 0, 0, 0}));
  runtime::GraphParameterTable()[12] = 0;  // the drawing mode changes; the earlier copy does not
  EXPECT_EQ(Integers(ArrayOf(95))[12], 0);
  EXPECT_EQ(Integers(first)[12], 1);
  runtime::ResetGraphParameters();
}

TEST_F(ValueQueryTest, DimensionsCountsAndFirstElement) {
  struct Case {
    MATRIX* m;
    std::int64_t rows, cols, size;
  } const cases[] = {{Sym(3, {1, 2, 3, 4, 5, 6}), 3, 3, 6}, {Rect(2, 3, kB), 2, 3, 6}, {Vec({1, 2, 3, 4}), 4, 1, 4}};
  for (const Case& c : cases) {
    Arr(c.m);
    EXPECT_EQ(IntegerOf(309), c.rows);
    Arr(c.m);
    EXPECT_EQ(IntegerOf(310), c.cols);
    Arr(c.m);
    EXPECT_EQ(IntegerOf(311), c.size);
    Arr(c.m);
    MATRIX* dims = ArrayOf(312);
    EXPECT_EQ(Integers(dims), (I{c.rows, c.cols}));
  }
  Arr(Rect(2, 3, kB));
  EXPECT_EQ(RealOf(308), 1.0);
  Push(language::kTypeRectReal);  // a null array
  EXPECT_FALSE(runtime::IsValidValue(RealOf(308)));
  Arr(Vec({1, NA, 3}));
  EXPECT_EQ(RealOf(104), 0.0);
  Arr(Sym(2, {1, 2, 3}));
  EXPECT_EQ(RealOf(104), 1.0);
}

TEST_F(ValueQueryTest, DirichletDensityAgainstClosedForm) {
  // ln G(6) - ln G(1) - ln G(2) - ln G(3) + 1 ln 0.3 + 2 ln 0.5
  const double expected = std::log(120.0) - std::log(2.0) + std::log(0.3) + 2.0 * std::log(0.5);
  Arr(Vec({0.2, 0.3, 0.5})), Arr(Vec({1, 2, 3}));
  EXPECT_NEAR(RealOf(162), expected, 1e-12);
  Arr(Vec({0.2, 0.8})), Arr(Vec({1, 2, 3}));
  std::string text;
  EXPECT_EQ(ErrorOf(162, &text), 602);
  EXPECT_NE(text.find("%LOGDIRICHLET"), std::string::npos) << text;
}

TEST_F(ValueQueryTest, QuadraticFormDistributions) {
  // One weight: P(l z^2 <= x) = erf(sqrt(x / (2 l))); weights 1 and 1: chi-square(2), 1 - exp(-x/2).
  Arr(Vec({1.0})), Real(1.0);
  EXPECT_NEAR(RealOf(175), std::erf(std::sqrt(0.5)), 1e-6);
  Arr(Vec({1.0, 1.0})), Real(3.0);
  EXPECT_NEAR(RealOf(175), 1.0 - std::exp(-1.5), 1e-6);
  Arr(Sym(2, {2, 0, 2})), Real(3.0);  // 2 I: P(chi2(2) <= 1.5)
  EXPECT_NEAR(RealOf(174), 1.0 - std::exp(-0.75), 1e-6);
  Arr(Vec({1.0})), Real(NA);
  EXPECT_FALSE(runtime::IsValidValue(RealOf(175)));
  Arr(Rect(2, 2, kC)), Real(1.0);
  EXPECT_EQ(ErrorOf(174), 607);
}

TEST_F(ValueQueryTest, IndexDrawsAreWithinTheirSets) {
  numerics::SeedRandom(12345);
  Int(10);
  I permutation = Integers(ArrayOf(447));
  std::sort(permutation.begin(), permutation.end());
  EXPECT_EQ(permutation, (I{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  Int(10), Int(4);
  const I combo = Integers(ArrayOf(448));
  ASSERT_EQ(combo.size(), 4u);
  EXPECT_EQ(std::set<std::int64_t>(combo.begin(), combo.end()).size(), 4u);
  for (std::int64_t k : combo) EXPECT_TRUE(k >= 1 && k <= 10) << k;
  Int(3), Int(4);
  EXPECT_EQ(ErrorOf(448), 608);
  Int(-1);
  EXPECT_EQ(ErrorOf(447), 608);
  for (int draw = 0; draw < 20; ++draw) {
    Arr(Vec({0, 2.5, 0}));
    EXPECT_EQ(IntegerOf(450), 2);
  }
  Arr(Vec({1, -1}));
  EXPECT_EQ(ErrorOf(450), 608);
  Arr(Vec({2, 3, 4}));
  const V d = Values(ArrayOf(436));
  ASSERT_EQ(d.size(), 3u);
  EXPECT_NEAR(d[0] + d[1] + d[2], 1.0, 1e-12);
  for (double x : d) EXPECT_GT(x, 0.0);
}

// Mean of Dirichlet(a) draws is a / sum(a); 4000 draws leave a standard error below 0.01.
TEST_F(ValueQueryTest, DirichletDrawsHaveTheirMean) {
  numerics::SeedRandom(2024);
  V sum(3, 0.0);
  constexpr int kDraws = 4000;
  for (int k = 0; k < kDraws; ++k) {
    Arr(Vec({1, 2, 5}));
    const V d = Values(ArrayOf(436));
    for (int i = 0; i < 3; ++i) sum[i] += d[i];
  }
  const V expected = {0.125, 0.25, 0.625};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(sum[i] / kDraws, expected[i], 0.02) << i;
}

// Series k holds (k + 1) * 10 + t at entries 1 to 3.
MATRIX* SeriesArray(std::int64_t rows, std::int64_t cols) {
  MATRIX* a = MATRIX::CreateOfType(ArrayTypeId(language::kShapeRectangular, language::kTypeSeriesReal));
  MATRIX::Dimension(a, rows, cols);
  for (std::int64_t k = 0; k < rows * cols; ++k) {
    auto* series = static_cast<language::SERIES*>(mx::ObjectElement(a, k));
    auto* base = static_cast<double*>(language::SERIES::BeginWrite(series, {1, 3}));
    for (std::int64_t t = 1; t <= 3; ++t) base[t - 1] = static_cast<double>((k + 1) * 10 + t);
  }
  return a;
}

TEST_F(ValueQueryTest, SeriesArraysByEntry) {
  MATRIX* a = nullptr;
  ASSERT_EQ(testing::ErrorOf([&] { a = SeriesArray(2, 2); }), 0) << runtime::LastErrorNumber;
  Arr(a), Int(2);
  MATRIX* at2 = ArrayOf(263);
  EXPECT_EQ(Values(at2), (V{12, 22, 32, 42}));
  EXPECT_EQ(at2->Rows(), 2);
  Arr(a), Int(7);
  for (double x : Values(ArrayOf(263))) EXPECT_FALSE(runtime::IsValidValue(x));
  // Stored at entry 5, beyond every series' end: the defined ranges reach it.
  Arr(a), Int(5), Arr(Rect(2, 2, {1, 2, 3, 4}));
  ArrayOf(264);
  Arr(a), Int(5);
  EXPECT_EQ(Values(ArrayOf(263)), (V{1, 2, 3, 4}));
  EXPECT_EQ(static_cast<language::SERIES*>(mx::ObjectElement(a, 3))->DefinedLast(), 5);
  Arr(a), Int(5), Arr(Rect(1, 4, {1, 2, 3, 4}));
  EXPECT_EQ(ErrorOf(264), 605);
  Arr(a);
  MATRIX* flat = ArrayOf(265);
  ASSERT_EQ(flat->Rows(), 4);
  ASSERT_EQ(flat->Cols(), 5);
  EXPECT_EQ(Values(flat)[0 + 4 * 2], 13.0);
  EXPECT_FALSE(runtime::IsValidValue(Values(flat)[0 + 4 * 3]));
}

TEST_F(ValueQueryTest, FlattenedResponseStep) {
  language::MODEL* model = language::MODEL::Create(0);
  model->count = 2;
  V m(6 * 3);
  for (int k = 0; k < 18; ++k) m[k] = k;
  auto push = [&](std::int64_t step) {
    Arr(Rect(6, 3, m)), Int(step);
    Push(language::kTypeModel)->address = model;
  };
  push(2);  // column 2 holds 6..11, laid out 2 x 3 column by column
  EXPECT_EQ(Values(ArrayOf(266)), (V{6, 7, 8, 9, 10, 11}));
  push(4);
  std::string text;
  EXPECT_EQ(ErrorOf(266, &text), 1501);
  EXPECT_NE(text.find("%IRFFLATTENX"), std::string::npos) << text;
  model->count = 4;
  push(1);
  EXPECT_EQ(ErrorOf(266), 603);
}

TEST_F(ValueQueryTest, ParameterSetsJoinWithShiftedEntries) {
  auto make = [](const char* label, std::vector<std::int64_t> entries) {
    language::PARMSET* set = language::PARMSET::Create(runtime::CurrentTempLevel());
    language::ParmsetMember member{};
    std::snprintf(member.label, sizeof member.label, "%s", label);
    member.position = 0;
    set->Members().Append(&member);
    for (std::int64_t e : entries) set->Entries().AppendWord(static_cast<std::uint64_t>(e));
    return set;
  };
  Push(language::kTypeParmset)->address = make("A", {11, 12, 13});
  Push(language::kTypeParmset)->address = make("B", {21, 22});
  EvalSlot* s = Apply(474);
  auto* sum = static_cast<language::PARMSET*>(s->address);
  ASSERT_EQ(sum->Members().Count(), 2u);
  const auto* second = static_cast<const language::ParmsetMember*>(sum->Members().At(1));
  EXPECT_STREQ(second->label, "B");
  EXPECT_EQ(second->position, 3);
  ASSERT_EQ(sum->Entries().Count(), 5u);
  EXPECT_EQ(*sum->Entries().WordAt(3), 21u);
}

TEST_F(ValueQueryTest, WithoutAWindowOrAnOptionTheAnswersAreEmpty) {
  CallBuiltinBody(400);
  EvalSlot* s = CurrentSlot();
  EXPECT_EQ(s->type, language::kTypeVectorInteger);
  EXPECT_EQ(static_cast<MATRIX*>(s->address)->Rows(), 0);
  EvalStackSetTop(-1);
  EvalSlot* word = Push(language::kTypeLabel);
  std::memcpy(word->label, "ALL             ", 16);
  EXPECT_EQ(IntegerOf(65), -1);
}

}  // namespace
}  // namespace quob::interp::testing_support

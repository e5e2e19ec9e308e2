// Equations, the numbered equation table and the equation builder.
#include <gtest/gtest.h>

#include "language/equation.h"
#include "language/equation_builder.h"
#include "language/equation_tables.h"
#include "language/language_hooks.h"
#include "language/language_reset.h"
#include "language/series_tables.h"
#include "language/tests/equation_test_support.h"
#include "language/tests/test_support.h"
#include "runtime/missing_value.h"

namespace quob::language {
namespace {

using testing::ErrorNumberOf;

// Checks equations at three levels: the numbered table that creates them on demand, the storage
// and validation of one equation, and the builder that merges terms into a new one. SetUp resets
// hooks, state and tables before it creates the series x and y and fetches the constant and
// moving-average series, so those pointers belong to the fresh state. Most tests build their input
// with Make and then compare terms, lags and coefficients one by one.
class EquationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLanguageHooks();
    ResetLanguageState();
    ResetEquationTables();
    InstallEquationValueHooks();
    x = NewSeries("X");
    y = NewSeries("Y");
    constant = GetConstantSeries();
    ma = SpecialSeries(kSeriesMovingAverage);
  }
  // Tables and hooks outlive the fixture, so they are reset here to keep one test's equations from
  // reaching the next.
  void TearDown() override {
    ResetEquationTables();
    ResetLanguageHooks();
  }
  static SERIES* NewSeries(const char* name) { return testing::NamedSeries(name); }
  static EQUATION* Make(std::initializer_list<EquationTerm> terms, std::initializer_list<double> c = {}) {
    return testing::MakeEquation(terms, c);
  }
  SERIES *x = nullptr, *y = nullptr, *constant = nullptr, *ma = nullptr;
};

TEST_F(EquationTest, NumberedEquationsAreCreatedOnDemand) {
  // Asking for number 3 in an empty table also creates 1 and 2, which is why the count is 3 at
  // once and stays so when 2 is fetched.
  EQUATION* third = GetEquationByNumber(3);
  ASSERT_EQ(EquationTableCount(), 3);
  EXPECT_STREQ(third->Label(), "No Label(3)");
  EXPECT_EQ(third->table_number, 3);
  EXPECT_TRUE(third->IsPermanent());
  // Size -1 marks an equation that has no size yet.
  EXPECT_EQ(third->size, -1);
  EXPECT_STREQ(GetEquationByNumber(2)->Label(), "No Label(2)");
  EXPECT_EQ(EquationTableCount(), 3);
  // Three special numbers have three outcomes: 0 gives null, kSeriesNotGiven gives a placeholder
  // equation, and -1 raises 801.
  EXPECT_EQ(GetEquationByNumber(0), nullptr);
  EXPECT_EQ(GetEquationByNumber(kSeriesNotGiven), NoEquationGiven());
  EXPECT_EQ(ErrorNumberOf([] { GetEquationByNumber(-1); }), 801);
}

TEST_F(EquationTest, SetSizeKeepsListsUntilItOutgrowsThem) {
  EQUATION* e = EQUATION::Create(-1);
  e->SetSize(5);
  EXPECT_EQ(e->capacity, 15);
  e->coefficients[0] = 4.0;
  // Going down to 3 and back up to 15 stays within the capacity, so the lists are kept and the 4.0
  // survives.
  e->SetSize(3);
  e->SetSize(15);
  EXPECT_EQ(e->coefficients[0], 4.0);
  e->SetSize(20);
  EXPECT_EQ(e->capacity, 30);
  // Size 20 exceeds the capacity of 15. The new lists start with missing values in all 30 places,
  // and the earlier 4.0 is not carried over.
  for (std::int64_t i = 0; i < 30; ++i) EXPECT_FALSE(runtime::IsValidValue(e->coefficients[i]));
  DeleteObject(e);
}

TEST_F(EquationTest, LinkedCoefficientsNeverGrowPastTheirStorage) {
  EQUATION* e = EQUATION::Create(0);
  e->SetSize(2);
  double outside[2] = {1.0, 2.0};
  e->linked = outside;
  e->SetSize(2);  // the same size or a smaller one keeps the link
  EXPECT_EQ(e->Coefficients(), outside);
  e->SetSize(1);
  EXPECT_EQ(e->Coefficients(), outside);
  // The linked array holds two values, so a third coefficient would be read past its end; the link
  // is dropped although the equation's own lists have room.
  e->SetSize(3);  // within capacity, but longer than the linked values
  EXPECT_EQ(e->linked, nullptr);
  EXPECT_EQ(e->Coefficients(), e->coefficients);
}

TEST_F(EquationTest, ValidateRefusesUndefinedAndIncompleteEquations) {
  EQUATION* e = EQUATION::Create(0);
  e->SetName("EQ1");
  // Without a size the equation is undefined (803). Once it has one, missing coefficients matter
  // only when the argument is true (804).
  EXPECT_EQ(ErrorNumberOf([&] { e->Validate(false); }), 803);
  e->SetSize(2);
  EXPECT_EQ(ErrorNumberOf([&] { e->Validate(false); }), 0);
  EXPECT_EQ(ErrorNumberOf([&] { e->Validate(true); }), 804);
  e->coefficients[0] = e->coefficients[1] = 1.0;
  EXPECT_EQ(ErrorNumberOf([&] { e->Validate(true); }), 0);
}

TEST_F(EquationTest, ArmaLagsSortsArAndMaLags) {
  EQUATION* e = Make({{y, 3}, {x, 1}, {y, 1}, {ma, 2}});
  // The dependent series decides which terms are autoregressive: the lags of y count, and x{1} is
  // in neither list.
  e->dependent = y;
  LagList ar, mal;
  e->ArmaLags(&ar, &mal);
  ASSERT_EQ(ar.count, 2);
  EXPECT_EQ(ar.lags[0], 1);
  EXPECT_EQ(ar.lags[1], 3);
  EXPECT_EQ(ar.largest, 3);
  ASSERT_EQ(mal.count, 1);
  EXPECT_EQ(mal.lags[0], 2);
  EXPECT_EQ(mal.largest, 2);
  std::int64_t* lags = nullptr;
  EXPECT_EQ(e->LagsOf(y, &lags), 2);
  // LagsOf returns lags in term order, 3 then 1, whereas ArmaLags sorts them to 1, 3.
  EXPECT_EQ(lags[0], 3);
  EXPECT_EQ(lags[1], 1);
}

TEST_F(EquationTest, CopyFromIsDeep) {
  EQUATION* source = Make({{constant, 0}, {x, 1}}, {2.0, 0.5});
  source->dependent = y;
  source->variance = 3.0;
  source->SetName("SRC");
  EQUATION* copy = EQUATION::Create(-1);
  copy->CopyFrom(*source);
  // Changed after the copy on purpose: with shared storage the copy would show 9.0 instead of 0.5.
  source->coefficients[1] = 9.0;
  ASSERT_EQ(copy->size, 2);
  EXPECT_EQ(copy->terms[1].series, x);
  EXPECT_EQ(copy->coefficients[1], 0.5);
  EXPECT_EQ(copy->dependent, y);
  EXPECT_EQ(copy->variance, 3.0);
  EXPECT_STREQ(copy->Label(), "SRC");
  DeleteObject(copy);
}

TEST_F(EquationTest, BuilderKeepsOneConstantWhateverTheLag) {
  EquationBuilder b;
  b.Reset();
  // A null series stands for the constant, and the constant's lag is dropped. This term and the
  // next therefore merge into one entry, 1.5 + 0.5 = 2.0 at lag 0.
  b.AddTerm(nullptr, 0, 1.5);
  b.AddTerm(constant, 3, 0.5);
  b.AddTerm(x, 1, 1.0);
  b.AddTerm(x, 2, 1.0);
  // The same series and lag as an earlier term, so the coefficients add up to 1.0 + 2.0 = 3.0 and
  // the count stays at 3.
  b.AddTerm(x, 1, 2.0);
  ASSERT_EQ(b.Count(), 3);
  EXPECT_EQ(b.entries[0].series, constant);
  EXPECT_EQ(b.entries[0].lag, 0);
  EXPECT_DOUBLE_EQ(b.entries[0].coefficient, 2.0);
  EXPECT_DOUBLE_EQ(b.entries[1].coefficient, 3.0);
}

TEST_F(EquationTest, MergedBuildOrdersTerms) {
  EquationBuilder b;
  b.Reset();
  // The terms go in out of order. The merged build puts the constant first, then x by rising lag,
  // then the lag of the dependent y, with the moving average last.
  b.AddTerm(x, 2, 1.0);
  b.AddTerm(ma, 1, 2.0);
  b.AddTerm(constant, 0, 3.0);
  b.AddTerm(y, 1, 4.0);
  b.AddTerm(x, 1, 5.0);
  b.dependent = y;
  EQUATION* e = b.Build(nullptr, true);
  const EquationTerm expected[] = {{constant, 0}, {x, 1}, {x, 2}, {y, 1}, {ma, 1}};
  const double coefficients[] = {3.0, 5.0, 1.0, 4.0, 2.0};
  ASSERT_EQ(e->size, 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(e->terms[i].series, expected[i].series) << i;
    EXPECT_EQ(e->terms[i].lag, expected[i].lag) << i;
    EXPECT_EQ(e->coefficients[i], coefficients[i]) << i;
  }
  EXPECT_EQ(e->dependent, y);
}

TEST_F(EquationTest, AddEquationShiftsScalesAndTakesTheDependent) {
  EQUATION* e = Make({{constant, 0}, {x, 1}}, {2.0, 0.5});
  e->dependent = y;
  EquationBuilder b;
  b.Reset();
  // Scale 2 and shift 1 turn 0.5 on x{1} into 1.0 on x{2}, and the constant becomes 4.0. The
  // dependent is not taken over from this shifted, scaled copy.
  b.AddEquation(*e, 2.0, 1);
  EXPECT_EQ(b.dependent, nullptr);
  EXPECT_EQ(b.entries[1].lag, 2);
  EXPECT_DOUBLE_EQ(b.entries[1].coefficient, 1.0);
  b.AddEquation(*e, 1.0, 0);
  EXPECT_EQ(b.dependent, y);
  // The unscaled copy adds 2.0 to the constant's 4.0. Its x{1} differs from the x{2} already there
  // and becomes entry 2.
  EXPECT_DOUBLE_EQ(b.entries[0].coefficient, 6.0);
  const std::int64_t lags[] = {0, 2};
  const double poly[] = {1.0, 0.25};
  // The last argument subtracts the polynomial: x{1} loses 2.0 * 1.0 and x{1 + 2} gets -2.0 *
  // 0.25.
  b.AddLagPolynomial(x, 1, 2.0, {lags, poly, 2}, true);
  EXPECT_DOUBLE_EQ(b.entries[2].coefficient, 0.5 - 2.0);  // x{1}, from e and the polynomial
  EXPECT_DOUBLE_EQ(b.entries[3].coefficient, -0.5);  // x{3}
}

}  // namespace
}  // namespace quob::language

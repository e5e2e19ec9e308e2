// Models (coefficients, lag matrices, companion form, GROUP) and lag windows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "language/equation.h"
#include "language/equation_tables.h"
#include "language/group.h"
#include "language/lag_window.h"
#include "language/language_hooks.h"
#include "language/language_reset.h"
#include "language/matrix.h"
#include "language/model.h"
#include "language/predefined_types.h"
#include "language/series_tables.h"
#include "language/tests/equation_test_support.h"
#include "language/tests/test_support.h"

namespace quob::language {
namespace {

using testing::ErrorNumberOf;

// Builds small equation systems and lag windows by hand and compares the results with worked
// numbers. Each test starts from reset hooks and tables and two fresh series; Make turns them into
// equations, a model takes those as members, and its matrices are read back through At. The window
// tests share the fixture but need just a sample range or a weight vector. Expected failures are
// told apart by error number.
class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLanguageHooks();
    ResetLanguageState();
    ResetEquationTables();
    // The hooks go in after the resets, so that the resets cannot clear them.
    InstallEquationValueHooks();
    y1 = NewSeries("Y1");
    y2 = NewSeries("Y2");
  }
  void TearDown() override {
    ResetEquationTables();
    ResetLanguageHooks();
  }
  static SERIES* NewSeries(const char* name) { return testing::NamedSeries(name); }
  static EQUATION* Make(SERIES* dep, std::initializer_list<EquationTerm> terms, std::initializer_list<double> c) {
    return testing::MakeEquation(terms, c, dep);
  }
  // The VAR(2) of the numpy fixture.
  MODEL* Var2() {
    // An index of -1 appends, so the two calls give members 0 and 1. Both equations list y1{1},
    // y2{1}, y1{2}, y2{2} in that order, and the expected matrices below depend on it.
    MODEL* m = MODEL::Create(0);
    m->SetMember(-1, Make(y1, {{y1, 1}, {y2, 1}, {y1, 2}, {y2, 2}}, {0.5, 0.1, 0.2, -0.1}), nullptr);
    m->SetMember(-1, Make(y2, {{y1, 1}, {y2, 1}, {y1, 2}, {y2, 2}}, {0.3, 0.4, 0.05, 0.1}), nullptr);
    return m;
  }
  static double At(const MATRIX* m, std::int64_t i, std::int64_t j) {
    // Storage runs down the columns: with 4 rows, entry (1, 2) is at 1 + 2 * 4 = 9. The cast holds
    // for real matrices only, and the indexes are not checked.
    return static_cast<const double*>(m->RawData())[i + j * m->Rows()];
  }
  SERIES *y1 = nullptr, *y2 = nullptr;
};

TEST_F(ModelTest, CompanionMatrixOfVar2) {
  MODEL* m = Var2();
  EXPECT_EQ(m->MaxLag(), 2);
  MATRIX* c = m->CompanionMatrix();
  ASSERT_EQ(c->Rows(), 4);
  // Two equations times two lags give four rows. The top two hold the coefficients; the identity
  // block below moves this period's lag-one values into the lag-two places.
  const double expected[4][4] = {{0.5, 0.1, 0.2, -0.1}, {0.3, 0.4, 0.05, 0.1}, {1, 0, 0, 0}, {0, 1, 0, 0}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(At(c, i, j), expected[i][j]) << i << "," << j;
}

TEST_F(ModelTest, LagSumsAndLagMatrices) {
  MODEL* m = Var2();
  MATRIX* sums = m->LagSums();
  // The sums are the identity less the coefficients over all lags: 1 - 0.5 - 0.2 = 0.3 on the
  // diagonal, and 0.1 and -0.1 cancel for y2 in the first equation.
  EXPECT_DOUBLE_EQ(At(sums, 0, 0), 1 - 0.5 - 0.2);
  EXPECT_DOUBLE_EQ(At(sums, 0, 1), -0.1 + 0.1);
  EXPECT_DOUBLE_EQ(At(sums, 1, 0), -0.3 - 0.05);
  // Lag 0 gives the identity, as no equation has a current term. Higher lags return the
  // coefficients with their own sign, not negated as in the sums.
  MATRIX* lag0 = m->LagMatrix(0);
  EXPECT_EQ(At(lag0, 0, 0), 1.0);
  EXPECT_EQ(At(lag0, 0, 1), 0.0);
  EXPECT_EQ(At(lag0, 1, 1), 1.0);
  MATRIX* lag2 = m->LagMatrix(2);
  EXPECT_EQ(At(lag2, 0, 0), 0.2);
  EXPECT_EQ(At(lag2, 1, 1), 0.1);
}

TEST_F(ModelTest, SetCoefficientsByColumnsOrRuns) {
  MODEL* m = MODEL::Create(0);
  m->SetMember(-1, Make(y1, {{y1, 1}, {y2, 1}, {y1, 2}}, {0, 0, 0}), nullptr);
  m->SetMember(-1, Make(y2, {{y1, 1}, {y2, 1}}, {0, 0}), nullptr);
  MATRIX* a = MATRIX::Create(0);
  a->SetType(kShapeRectangular, kTypeReal);
  // One column per equation, with as many rows as the longest one has terms. Column two holds 4,
  // 5, 6, so the second member's coefficient 1 is 5, and the 6 has no term to go to.
  auto* d = static_cast<double*>(MATRIX::Dimension(a, 3, 2));
  for (int i = 0; i < 6; ++i) d[i] = i + 1;
  m->SetCoefficients(a);
  EXPECT_EQ(m->members[0].Equation()->coefficients[2], 3.0);
  EXPECT_EQ(m->members[1].Equation()->coefficients[1], 5.0);
  MATRIX* v = MATRIX::Create(0);
  v->SetType(kShapeVector, kTypeReal);
  d = static_cast<double*>(MATRIX::Dimension(v, 5, 1));
  // A vector holds the equations' coefficients end to end, 3 + 2 = 5 values. The second member
  // therefore starts at offset 3, which is 13.
  for (int i = 0; i < 5; ++i) d[i] = 10 + i;
  m->SetCoefficients(v);
  EXPECT_EQ(m->members[0].Equation()->coefficients[2], 12.0);
  EXPECT_EQ(m->members[1].Equation()->coefficients[0], 13.0);
  // Four values are one too few for the five terms, and the vector form does not accept a partial
  // fill.
  MATRIX::Dimension(v, 4, 1);
  EXPECT_EQ(ErrorNumberOf([&] { m->SetCoefficients(v); }), 605);
  EXPECT_EQ(ErrorNumberOf([&] { m->SetCoefficients(nullptr); }), 615);
  MATRIX* g = m->GetCoefficients();
  EXPECT_EQ(g->Rows(), 3);
  EXPECT_EQ(At(g, 2, 1), 0.0);  // the shorter member's column is zero-filled
}

TEST_F(ModelTest, GroupCopiesTemporaryEquationsIntoPermanentModels) {
  MODEL* m = MODEL::Create(-1);
  EQUATION* e = Make(y1, {{y1, 1}}, {0.5});
  MATRIX* cv = MATRIX::Create(0);
  cv->SetType(kShapeSymmetric, kTypeReal);
  static_cast<double*>(MATRIX::Dimension(cv, 1, 1))[0] = 2.0;
  const GroupItem items[] = {{kTypeEquation, e, nullptr}};
  GroupModel(m, items, 1, cv);
  // Changing the caller's equation after grouping must leave the member at 0.5, which proves that
  // the coefficients were copied and not just the pointer.
  e->coefficients[0] = 9.0;
  ASSERT_EQ(m->count, 1);
  EXPECT_NE(m->members[0].object, e);
  EXPECT_EQ(m->members[0].Equation()->coefficients[0], 0.5);
  ASSERT_NE(m->covariance, nullptr);
  EXPECT_STREQ(m->covariance->Name(), "Model CV");
  // Grouping again without a covariance matrix clears the one kept from the first call.
  GroupModel(m, items, 1, nullptr);
  EXPECT_EQ(m->covariance, nullptr);
  const GroupItem missing[] = {{0, nullptr, nullptr}};
  EXPECT_EQ(ErrorNumberOf([&] { GroupModel(m, missing, 1, nullptr); }), 403);
}

TEST_F(ModelTest, ErrorCorrectionModelInLevels) {
  // dy1 = 0.4 dy1{1} + placeholders y1{2}, y2{2} + loading -0.5 on (y1 - y2);
  // dy2 = 0.1 dy2{1} + placeholders + loading 0.2.
  EQUATION* ect = Make(y1, {{y2, 0}}, {1.0});
  MODEL* m = MODEL::Create(0);
  // Three terms but two coefficients: the lag-two terms are placeholders without a value, and the
  // last number is the loading on the single error-correction term.
  m->SetMember(-1, Make(y1, {{y1, 1}, {y1, 2}, {y2, 2}}, {0.4, -0.5}), nullptr);
  m->SetMember(-1, Make(y2, {{y2, 1}, {y1, 2}, {y2, 2}}, {0.1, 0.2}), nullptr);
  m->error_correction = true;
  m->ect_count = 1;
  m->ect = &ect;
  MODEL* levels = m->SubstituteECT();
  ASSERT_NE(levels, m);
  // The error-correction term in levels is y2 - y1 (its terms less its dependent), so
  // y1 = y1{1} + 0.4 (y1{1} - y1{2}) - 0.5 (y2{1} - y1{1}).
  const EQUATION* e1 = levels->members[0].Equation();
  // Terms are found by series and lag, so the test does not depend on their order after
  // substitution. A term that is absent leaves 0 and fails the check.
  double c_y1_1 = 0, c_y1_2 = 0, c_y2_1 = 0;
  for (std::int64_t i = 0; i < e1->size; ++i) {
    if (e1->terms[i].series == y1 && e1->terms[i].lag == 1) c_y1_1 = e1->coefficients[i];
    if (e1->terms[i].series == y1 && e1->terms[i].lag == 2) c_y1_2 = e1->coefficients[i];
    if (e1->terms[i].series == y2 && e1->terms[i].lag == 1) c_y2_1 = e1->coefficients[i];
  }
  // The level of y1{1} gives 1.0, the lagged difference 0.4, and the loading -0.5 times the -1 on
  // y1 gives 0.5, in all 1.9.
  EXPECT_DOUBLE_EQ(c_y1_1, 1.0 + 0.4 + 0.5);
  EXPECT_DOUBLE_EQ(c_y1_2, -0.4);
  EXPECT_DOUBLE_EQ(c_y2_1, -0.5);
  EXPECT_FALSE(levels->error_correction);
  // The model points at a local equation, so the link is cut before that goes out of scope.
  m->ect = nullptr;
}

struct WindowCase {
  std::int32_t kind;
  double bandwidth, damping;
  std::int32_t resolved;
  std::int64_t half_length;
  std::vector<double> weights;  // lag 0 outwards
};

TEST_F(ModelTest, LagWindowWeights) {
  // The scale is the bandwidth 4 plus one. Lag 1 gives f = 0.2 and 1 - 6 * 0.04 * 0.8 = 0.808; lag
  // 3 uses the other branch, 2 * 0.4^3 = 0.128.
  auto parzen = [](double i) {
    const double f = i / 5.0;
    return i <= 2 ? 1 - 6 * f * f * (1 - f) : 2 * std::pow(1 - f, 3);
  };
  // With kind 0 the damping picks the window: weights are (1 - i/4) raised to it, so lag 1 gives
  // 1, 0.75 or 0.5625 for damping 0, 1 or 2.
  const WindowCase cases[] = {
      {1, 3, 0, 1, 3, {1, 0.75, 0.5, 0.25}},
      {0, 3, 0, 6, 3, {1, 1, 1, 1}},
      {0, 3, 1, 2, 3, {1, 0.75, 0.5, 0.25}},
      {0, 3, 2, 3, 3, {1, 0.5625, 0.25, 0.0625}},
      {4, 4, 0, 4, 4, {parzen(0), parzen(1), parzen(2), parzen(3), parzen(4)}},
      {7, 3, 0, 7, 0, {}},
  };
  ESample sample;
  sample.start = 1;
  sample.end = 100;
  for (const WindowCase& c : cases) {
    LagWindow w;
    LagWindowSetup(&w, c.kind, c.bandwidth, c.damping, nullptr, nullptr, sample);
    EXPECT_EQ(w.kind, c.resolved) << c.kind;
    ASSERT_EQ(w.half_length, c.half_length) << c.kind;
    for (std::size_t i = 0; i < c.weights.size(); ++i) {
      EXPECT_DOUBLE_EQ(w.Weight(static_cast<std::int64_t>(i)), c.weights[i]) << c.kind << " lag " << i;
      EXPECT_DOUBLE_EQ(w.Weight(-static_cast<std::int64_t>(i)), c.weights[i]);
    }
    if (c.half_length == 0) {
      EXPECT_EQ(w.weights, nullptr);
    }
  }
  LagWindow qs;
  LagWindowSetup(&qs, 5, 3, 0, nullptr, nullptr, sample);
  // This kind is not cut off at its bandwidth of 3: it reaches the longest lag the sample allows,
  // 100 - 1 = 99.
  EXPECT_EQ(qs.half_length, 99);
  EXPECT_EQ(qs.Weight(0), 1.0);
}

TEST_F(ModelTest, LagSettingsBeyondTheSample) {
  ESample sample;
  sample.start = 1;
  sample.end = 100;
  LagWindow w;
  LagWindowSetup(&w, 6, 1e12, 0, nullptr, nullptr, sample);  // cut to the range, warning 4121
  EXPECT_EQ(w.half_length, 99);
  EXPECT_EQ(w.Weight(99), 1.0);
  // None of these fits a 64-bit integer, unlike 1e12 above, and they raise an error instead of
  // being cut to the range.
  for (const double bad : {1e30, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(ErrorNumberOf([&] { LagWindowSetup(&w, 2, bad, 0, nullptr, nullptr, sample); }), 4120) << bad;
}

TEST_F(ModelTest, UserLagWindowSymmetry) {
  ESample sample;
  MATRIX* v = MATRIX::Create(0);
  v->SetType(kShapeVector, kTypeReal);
  auto* d = static_cast<double*>(MATRIX::Dimension(v, 5, 1));
  const double sym[] = {1, 2, 3, 2, 1}, asym[] = {1, 2, 3, 4, 5};
  std::copy(sym, sym + 5, d);
  LagWindow w;
  // The half length comes from the vector, not the bandwidth: five weights centred on the third
  // give (5 - 1) / 2 = 2.
  LagWindowSetup(&w, 0, 0, 0, v, nullptr, sample);
  EXPECT_EQ(w.kind, kWindowUser);
  EXPECT_EQ(w.half_length, 2);
  EXPECT_TRUE(w.symmetric);
  std::copy(asym, asym + 5, d);
  // Reusing the same window shows that the symmetry flag is worked out anew on each setup.
  LagWindowSetup(&w, 0, 0, 0, v, nullptr, sample);
  EXPECT_FALSE(w.symmetric);
  MATRIX* empty = MATRIX::Create(0);
  empty->SetType(kShapeVector, kTypeReal);
  EXPECT_EQ(ErrorNumberOf([&] { LagWindowSetup(&w, 0, 0, 0, empty, nullptr, sample); }), 601);
}

}  // namespace
}  // namespace quob::language

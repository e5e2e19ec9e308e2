// Equation built-ins and operators, formulas built from terms, their
// evaluation at an entry and their conversion back into equations.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/testing/equation_body_fixture.h"
#include "language/equation.h"
#include "language/equation_last_regression.h"
#include "language/equation_tables.h"
#include "language/frml.h"
#include "language/language_hooks.h"
#include "language/language_reset.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/series_tables.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::interp {
namespace {

using language::EQUATION;
using language::EquationTerm;
using language::FRML;
using language::MATRIX;
using language::SERIES;

// Checks the equation built-ins by pushing operands on the evaluation stack, applying a body by
// its key and reading the result slot or the error code. The fixture supplies two series with
// known values and the constant series, from which the tests build equations with chosen terms,
// lags and coefficients. Later tests replace the source of the last regression, which is shared
// state and must be put back, and compare formula code words with the equations recovered from
// them.
class EquationBodyTest : public testing_support::EquationBodyFixture {
 protected:
  void SetUp() override {
    EquationBodyFixture::SetUp();
    x = NewSeries("X", 1, 10);
    y = NewSeries("Y", 1, 10);
    constant = language::GetConstantSeries();
  }
  static SERIES* NewSeries(const char* name, std::int64_t first, std::int64_t last) {
    SERIES* s = language::testing::NamedSeries(name);
    SERIES::BeginWrite(s, {first, last});
    // The name's first letter keeps the two series apart at equal entries: in ASCII, X at entry 4
    // is 40 + 88 = 128 and Y at entry 5 is 50 + 89 = 139.
    for (std::int64_t t = first; t <= last; ++t) *static_cast<double*>(SERIES::EntryAddress(s, t)) = 10.0 * t + name[0];
    return s;
  }
  static void PushEquation(EQUATION* e) { Push(language::kTypeEquation)->address = e; }
  static void PushReal(double v) { Push(language::kTypeReal)->real = v; }
  // Copies the elements in storage order, so the result no longer depends on the array in the
  // slot.
  static std::vector<double> Reals(const EvalSlot* s) {
    auto* m = static_cast<MATRIX*>(s->address);
    auto* d = static_cast<const double*>(m->RawData());
    return std::vector<double>(d, d + m->ElementCount());
  }
  SERIES *x = nullptr, *y = nullptr, *constant = nullptr;
};

TEST_F(EquationBodyTest, TableHoldsSeriesNumbersAndLags) {
  PushEquation(Make(y, {{x, 1}, {y, 0}}, {1, 2}));
  auto* m = static_cast<MATRIX*>(Apply(339)->address);
  ASSERT_EQ(m->Rows(), 2);
  ASSERT_EQ(m->Cols(), 2);
  // Two consecutive words describe one term, first the series number and then the lag, in the
  // order of the terms.
  auto* d = static_cast<const std::int64_t*>(m->RawData());
  EXPECT_EQ(d[0], x->Number());
  EXPECT_EQ(d[1], 1);
  EXPECT_EQ(d[2], y->Number());
  EXPECT_EQ(d[3], 0);
}

TEST_F(EquationBodyTest, LagPolynomials) {
  EQUATION* e = Make(y, {{constant, 0}, {y, 1}, {y, 2}}, {1.0, 0.5, 0.2});
  PushEquation(e);
  PushInt(y->Number());
  // For the dependent variable the polynomial is 1 - 0.5 L - 0.2 L^2: a leading 1, then the lag
  // coefficients with their sign changed. The constant term plays no part.
  EXPECT_EQ(Reals(Apply(349)), (std::vector<double>{1.0, -0.5, -0.2}));
  PushEquation(e);
  PushInt(x->Number());
  // A series that does not occur in the equation gives a single zero coefficient, not an empty
  // vector.
  EXPECT_EQ(Reals(Apply(349)), (std::vector<double>{0.0}));
  // Lag -1 is a lead, which has no place in a lag polynomial and is reported as an error.
  PushEquation(Make(y, {{x, -1}}, {1.0}));
  PushInt(x->Number());
  EXPECT_EQ(ErrorOf(349), 1512);
}

TEST_F(EquationBodyTest, ValuesAtAnEntry) {
  EQUATION* e = Make(y, {{constant, 0}, {x, 1}}, {2.0, 0.5});
  PushEquation(e);
  PushInt(5);
  // The lag makes entry 5 read X at entry 4: 2 + 0.5 * 128 = 66.
  EXPECT_DOUBLE_EQ(Apply(345)->real, 2.0 + 0.5 * (40 + 'X'));
  PushEquation(e);
  PushInt(5);
  // The residual is the actual value less the fitted one, 139 - 66 = 73.
  EXPECT_DOUBLE_EQ(Apply(346)->real, (50 + 'Y') - (2.0 + 0.5 * (40 + 'X')));
  PushEquation(e);
  PushInt(1);  // x{1} at entry 1 has no storage
  // The vector of regressor values holds 0 for the unavailable lag, whereas the fitted value at
  // the same entry below is missing.
  EXPECT_EQ(Reals(Apply(344)), (std::vector<double>{1.0, 0.0}));
  PushEquation(e);
  PushInt(1);
  EXPECT_FALSE(runtime::IsValidValue(Apply(345)->real));
}

TEST_F(EquationBodyTest, ConstructorsAndOperators) {
  EQUATION* e = Make(y, {{constant, 0}, {x, 1}}, {2.0, 0.5});
  PushEquation(e);
  PushInt(1);
  auto* lagged = static_cast<EQUATION*>(Apply(351)->address);
  ASSERT_EQ(lagged->size, 2);
  EXPECT_EQ(lagged->terms[0].series, constant);
  EXPECT_EQ(lagged->terms[1].lag, 2);
  // The shifted equation has no dependent variable; the shift of 1 is added to the lag of X,
  // giving 2.
  EXPECT_EQ(lagged->dependent, nullptr);
  PushEquation(e);
  PushEquation(e);
  // Subtracting an equation from itself keeps both terms with zero coefficients instead of
  // dropping them.
  auto* zero = static_cast<EQUATION*>(Apply(487)->address);
  ASSERT_EQ(zero->size, 2);
  EXPECT_EQ(zero->coefficients[0], 0.0);
  EXPECT_EQ(zero->coefficients[1], 0.0);
  PushReal(3.0);
  PushEquation(e);
  auto* scaled = static_cast<EQUATION*>(Apply(504)->address);
  EXPECT_EQ(scaled->coefficients[1], 1.5);
  EXPECT_EQ(scaled->dependent, nullptr);
}

TEST_F(EquationBodyTest, SettersChangeTheEquationInPlace) {
  EQUATION* e = Make(y, {{constant, 0}, {x, 1}}, {2.0, 0.5});
  MATRIX* v = MATRIX::Create(0);
  v->SetType(language::kShapeVector, language::kTypeReal);
  auto* d = static_cast<double*>(MATRIX::Dimension(v, 2, 1));
  d[0] = 7;
  d[1] = 8;
  PushEquation(e);
  Push(language::kTypeVectorReal)->address = v;
  // The setter returns the very object that was pushed, so the change is visible through e.
  EXPECT_EQ(Apply(353)->address, e);
  EXPECT_EQ(e->coefficients[1], 8.0);
  // The equation has two terms, so a vector of three coefficients must be rejected.
  MATRIX::Dimension(v, 3, 1);
  PushEquation(e);
  Push(language::kTypeVectorReal)->address = v;
  EXPECT_EQ(ErrorOf(353), 605);
}

TEST_F(EquationBodyTest, NumberedEquationsAndTheMissingRegression) {
  PushInt(2);
  EvalSlot* s = Apply(592);
  EXPECT_EQ(s->type, language::kTypeEquation);
  EXPECT_STREQ(static_cast<EQUATION*>(s->address)->Label(), "No Label(2)");
  PushInt(-3);
  EXPECT_EQ(ErrorOf(592), 801);
  PushInt(0);
  // Called directly so that its result stays on the stack as the operand of the next body.
  // Equation 0 stands for the last regression, and here there is none.
  CallBuiltinBody(592);
  EXPECT_EQ(ErrorOf(340), 1401);
  PushEquation(EQUATION::Create(0));
  EXPECT_EQ(ErrorOf(341), 803);
}

// A last regression of Y on CONSTANT and X{1} with the kind flags chosen by the test.
struct LastRegression {
  // The members are static because the source is installed as a plain function pointer and can
  // carry no state of its own.
  static inline EquationTerm terms[2];
  static inline double coefficients[2] = {0.6, 0.8};
  static inline SERIES* dependent = nullptr;
  static inline std::int64_t flags = 0;
  static bool Source(language::LastRegressionView* view) {
    *view = {flags, 2, terms, coefficients, dependent, 1.2, {1, 5}};
    return true;
  }
};

TEST_F(EquationBodyTest, ReadersTakeTheLastRegressionForNoEquation) {
  // Removes the current source and keeps it, so that the last line can restore it for other tests.
  const language::LastRegressionSource previous = language::SetLastRegressionSource(nullptr);
  PushInt(0);
  EXPECT_EQ(Apply(338)->integer, 0);  // no regression: no dependent variable
  LastRegression::terms[0] = {constant, 0};
  LastRegression::terms[1] = {x, 1};
  LastRegression::dependent = y;
  language::SetLastRegressionSource(&LastRegression::Source);
  LastRegression::flags = 16;  // a formula could be made, an equation not
  PushInt(0);
  EXPECT_EQ(ErrorOf(340), 1401);
  PushInt(0);
  EXPECT_EQ(Apply(338)->integer, y->Number());
  LastRegression::flags = 8;
  PushInt(0);
  EXPECT_EQ(Reals(Apply(340)), (std::vector<double>{0.6, 0.8}));
  PushInt(0);
  EXPECT_EQ(Apply(342)->real, 1.2);
  PushInt(0);
  PushInt(3);
  // X is read one entry back, at 2: 0.6 + 0.8 * 108 = 87.
  EXPECT_DOUBLE_EQ(Apply(345)->real, 0.6 + 0.8 * x->Value(2));
  language::SetLastRegressionSource(previous);
}

TEST_F(EquationBodyTest, LinearFormulaCodeEvaluationAndConversion) {
  FRML* f = FRML::Create(0);
  const EquationTerm terms[] = {{constant, 0}, {x, 1}};
  const double c[] = {2.5, 0.5};
  f->BuildLinear(2, terms, c, nullptr, nullptr);
  const std::int64_t* w = f->Words();
  // Word 1 holds the index of the zero word that closes the code, and the table starts just after
  // it. Word 0 is the total length, here including six table words.
  const std::int64_t table = w[1] + 1;
  EXPECT_EQ(w[0], table + 6);
  EXPECT_EQ(w[w[1]], 0);
  const std::int64_t pairs[] = {7, 2, 9, 2, 11, 9};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(w[table + i], pairs[i]) << i;
  Push(language::kTypeFrmlReal)->address = f;
  PushInt(6);
  CallBuiltinBody(617);
  // At entry 6 the lagged X is 50 + 88 = 138, so the formula gives 2.5 + 69 = 71.5.
  EXPECT_DOUBLE_EQ(CurrentSlot()->real, 2.5 + 0.5 * (50 + 'X'));
  ResetEvalStack();
  EQUATION* e = f->ToEquation();
  ASSERT_EQ(e->size, 2);
  EXPECT_EQ(e->terms[0].series, constant);
  EXPECT_EQ(e->coefficients[0], 2.5);
  EXPECT_EQ(e->terms[1].series, x);
  EXPECT_EQ(e->terms[1].lag, 1);
  EXPECT_EQ(e->coefficients[1], 0.5);
}

TEST_F(EquationBodyTest, DifferenceFormulaConvertsToNegatedTerm) {
  // 3 - X, as the compiler lays it out, with the linear mark set.
  std::vector<std::int64_t> code = {0, 0, 0, 1, 1, 0, 20, 3, std::bit_cast<std::int64_t>(3.0),
                                    6, reinterpret_cast<std::int64_t>(x), language::kTypeSeriesReal, 12, 616, 609, 483};
  // The list above has 16 words, so word 1 becomes 16, the index of the zero appended next, and
  // word 0 becomes 17. Setting word 1 after the append would point it past that zero.
  code[1] = static_cast<std::int64_t>(code.size());
  code.push_back(0);
  code[0] = static_cast<std::int64_t>(code.size());
  FRML* f = FRML::Create(0);
  f->SetCode(code.data(), code[0]);
  EQUATION* e = f->ToEquation();
  ASSERT_EQ(e->size, 2);
  double on_constant = 0, on_x = 0;
  // The order of the terms is left open: the conditional picks which variable receives the
  // coefficient.
  for (int i = 0; i < 2; ++i) (e->terms[i].series == x ? on_x : on_constant) = e->coefficients[i];
  EXPECT_EQ(on_constant, 3.0);
  EXPECT_EQ(on_x, -1.0);
  // Conversion depends on the mark: with it cleared, the same code gives no equation.
  f->Words()[language::kFormulaLinearMark] = 0;
  EXPECT_EQ(f->ToEquation(), nullptr);
}

}  // namespace
}  // namespace quob::interp

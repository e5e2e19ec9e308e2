// The EQUATION, ASSOCIATE, FRML and GROUP handlers, driven through filled option and
// parameter blocks, and the expansion of regressor lists.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/instructions/equation_handlers.h"
#include "interpreter/builtins/equation_instructions.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_descriptors.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/reader/source_stack.h"
#include "interpreter/session/statement.h"
#include "language/equation.h"
#include "language/equation_last_regression.h"
#include "language/equation_tables.h"
#include "language/frml.h"
#include "language/frml_parmset.h"
#include "language/language_hooks.h"
#include "language/matrix.h"
#include "language/model.h"
#include "language/parmset.h"
#include "language/predefined_types.h"
#include "language/series_tables.h"
#include "language/symbol_table.h"
#include "runtime/errors/cleanup_handlers.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"

namespace quob::interp {
namespace {

using language::EQUATION;
using language::MATRIX;
using language::SERIES;

// Calls the instruction handlers directly, without program text: a test empties the blocks with
// Begin, adds parameters in order, sets options by position and runs the handler through ErrorOf,
// which turns a thrown error into its number. The results are read from the equations, formulas,
// models and parameter sets that were passed in. Formulas are checked by converting them back to
// equations. The last regression and the coefficient file come from fakes installed through global
// hooks, which the fixture saves in SetUp and restores in TearDown.
constexpr int kEQU = 127, kASS = 128, kFRM = 35, kGRO = 36;

struct Term {
  SERIES* series;
  std::int64_t lag;
};

class EquationHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::ResetErrorReporting();
    previous_ = runtime::SetErrorCallback(&Quiet);
    GetSourceStack().Clear();
    ResetInterpreter(false);
    ResetEquationState();
    InstallEquationModelBodies();
    // With no source installed, an option that asks for the last regression has to fail with 1401,
    // which several tests rely on.
    previous_source_ = language::SetLastRegressionSource(nullptr);
    // Likewise, ASSOCIATE from a file fails with 1843 until a test installs a reader.
    previous_reader_ = SetCoefficientFileReader(nullptr);
    // Opens a level of temporary memory, which MemPopTemp closes in TearDown.
    runtime::PushTemp();
    // X and Y are created one directly after the other: the range X TO Y in the regressor test
    // must hold just these two.
    x = NewSeries("X");
    y = NewSeries("Y");
    constant = language::GetConstantSeries();
    mvg = language::SpecialSeries(language::kSeriesMovingAverage);
  }
  void TearDown() override {
    language::SetLastRegressionSource(previous_source_);
    SetCoefficientFileReader(previous_reader_);
    runtime::MemPopTemp();
    language::ResetEquationTables();
    runtime::SetErrorCallback(previous_);
    runtime::ResetErrorReporting();
  }
  static SERIES* NewSeries(const char* name) {
    SERIES* s = SERIES::Create(-1);
    s->SetName(name);
    language::RegisterSeries(s);
    return s;
  }
  // Empty blocks with the instruction's option defaults.
  static void Begin(int number) {
    // Must come before Param and Option, since it empties the parameters and overwrites the
    // options with their defaults.
    CurrentParameters().Clear();
    LoadOptionDefaults(CurrentOptions(), InstructionRowOf(number).option_count, FirstOptionDescriptor(number));
  }
  // HandOut supplies the next record, so the order of the calls decides the parameter position.
  // The object is passed by address and must live until the handler has run.
  static void Param(std::int64_t type, const void* object) {
    ParameterRecord& r = CurrentParameters().HandOut();
    r.type = type;
    r.value[0] = reinterpret_cast<std::int64_t>(object);
  }
  // The number itself is stored, not an address, as for a lag count.
  static void IntParam(std::int64_t n) {
    ParameterRecord& r = CurrentParameters().HandOut();
    r.type = language::kTypeInteger;
    r.value[0] = n;
  }
  // Takes up a position without filling it in, like a parameter left out of the statement.
  static void Absent() { CurrentParameters().HandOut(); }
  // The given mark tells an option that was set from one that merely has its default, so a value
  // of 0 can be passed on purpose.
  static void Option(int k, std::int64_t type, std::int64_t value) {
    OptionRecord& o = CurrentOptions()[k];
    o.value = value;
    o.type_id = type;
    o.given = 1;
  }
  static void ObjectOption(int k, std::int64_t type, const void* object) {
    Option(k, type, reinterpret_cast<std::int64_t>(object));
  }
  // The name V turns up in the member labels of the parameter set test. Rows times columns has to
  // cover all the values, which are written straight into the matrix storage.
  static MATRIX* Vector(std::vector<double> values, std::int64_t rows, std::int64_t cols) {
    MATRIX* m = MATRIX::CreateOfType(language::kTypeVectorReal);
    m->SetName("V");
    auto* d = static_cast<double*>(MATRIX::Dimension(m, rows, cols));
    for (std::size_t i = 0; i < values.size(); ++i) d[i] = values[i];
    return m;
  }
  // Returns 0 when nothing was thrown. Cleanup handlers left by a failed call are dropped, so that
  // a test can go on with the next one.
  static int ErrorOf(const std::function<void()>& work) {
    runtime::LastErrorNumber = 0;
    try {
      work();
    } catch (int) {
      runtime::ClearCleanupHandlers();
      return static_cast<int>(runtime::LastErrorNumber);
    }
    return 0;
  }
  // Copied out, so that the comparison uses only the series and the lag.
  static std::vector<Term> Terms(const EQUATION& e) {
    std::vector<Term> out;
    for (std::int64_t i = 0; i < e.size; ++i) out.push_back({e.terms[i].series, e.terms[i].lag});
    return out;
  }
  // Defined({1, 2, 3}) is Y on CONSTANT, X{1} and X{2} with coefficients 1, 2 and 3. At least one
  // coefficient is needed, as the constant term is always set.
  EQUATION* Defined(std::initializer_list<double> c) {
    EQUATION* e = EQUATION::Create(0);
    e->SetSize(static_cast<std::int64_t>(c.size()));
    e->terms[0] = {constant, 0};
    for (std::size_t i = 1; i < c.size(); ++i) e->terms[i] = {x, static_cast<std::int64_t>(i)};
    std::int64_t i = 0;
    for (double v : c) e->coefficients[i++] = v;
    e->dependent = y;
    return e;
  }

  SERIES *x = nullptr, *y = nullptr, *constant = nullptr, *mvg = nullptr;

 private:
  static int Quiet(const char*) { return 0; }
  runtime::ErrorCallback previous_ = nullptr;
  language::LastRegressionSource previous_source_ = nullptr;
  CoefficientFileReader previous_reader_ = nullptr;
};

bool operator==(const Term& a, const Term& b) { return a.series == b.series && a.lag == b.lag; }

// Options of EQUATION by position.
constexpr int kCon = 0, kAr = 1, kMa = 2, kEmp = 10, kCoe = 8, kVar = 9, kFrm = 7, kLas = 6;

TEST_F(EquationHandlerTest, EquationFromLagListsWithoutCard) {
  // One equation serves all the cases, so each run must also replace the terms left by the one
  // before.
  EQUATION* eq = EQUATION::Create(0);
  struct Case {
    const char* what;
    std::function<void()> fill;
    std::function<std::vector<Term>()> expected;
  };
  MATRIX* lags = nullptr;
  const Case cases[] = {
      {"AR=2: CONSTANT and two AR terms",
       [&] { Option(kAr, language::kTypeInteger, 2); },
       [&] { return std::vector<Term>{{constant, 0}, {y, 1}, {y, 2}}; }},
      {"EMP with MA=||1,4||: MA terms only",
       [&] {
         // An array lists the lags themselves, so {1, 4} gives lags 1 and 4, while the integer 2
         // in the first case gives lags 1 and 2.
         lags = Vector({1, 4}, 2, 1);
         ObjectOption(kMa, language::kTypeVectorReal, lags);
         Option(kEmp, 0, 1);
       },
       [&] { return std::vector<Term>{{mvg, 1}, {mvg, 4}}; }},
      {"AR from parameter 3, CON=0",
       [&] {
         Option(kCon, language::kTypeInteger, 0);
       },
       [&] { return std::vector<Term>{{y, 1}}; }},
      {"option AR overrides parameter 3; MA from parameter 4",
       [&] { Option(kAr, language::kTypeInteger, 3); },
       [&] { return std::vector<Term>{{constant, 0}, {y, 1}, {y, 2}, {y, 3}, {mvg, 1}, {mvg, 2}}; }},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(kEQU);
    Param(language::kTypeEquation, eq);
    Param(language::kTypeSeriesReal, y);
    // The third and fourth cases also pass lag counts as parameters, so their places in the table
    // matter. In the fourth, parameter 3 says one AR lag, but the option asks for 3 and wins.
    if (k == 2) IntParam(1);
    if (k == 3) {
      IntParam(1);
      IntParam(2);
    }
    // Options are filled in after Begin, which would otherwise reset them.
    c.fill();
    ASSERT_EQ(ErrorOf(&InstrEQU), 0);
    const std::vector<Term> got = Terms(*eq);
    const std::vector<Term> want = c.expected();
    // Stops the test on a difference in length, since the loop below indexes both lists.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i] == want[i]) << i;
    EXPECT_EQ(eq->dependent, y);
    // Without a VAR option or a last regression the variance is 0.
    EXPECT_EQ(eq->variance, 0.0);
    ++k;
  }
}

TEST_F(EquationHandlerTest, CoefficientsAndVarianceRebuildTheFormula) {
  EQUATION* eq = EQUATION::Create(0);
  language::FRML* f = language::FRML::Create(0);
  Begin(kEQU);
  Param(language::kTypeEquation, eq);
  Param(language::kTypeSeriesReal, y);
  Option(kAr, language::kTypeInteger, 1);
  // Two values for two terms, CONSTANT and Y{1}.
  ObjectOption(kCoe, language::kTypeVectorReal, Vector({0.25, 0.75}, 2, 1));
  ObjectOption(kFrm, language::kTypeFrmlReal, f);
  double variance = 2.0;
  // Passed by address, so the handler reads the 2.0 through the pointer.
  ObjectOption(kVar, language::kTypeReal, &variance);
  ASSERT_EQ(ErrorOf(&InstrEQU), 0);
  EXPECT_EQ(eq->Coefficients()[0], 0.25);
  EXPECT_EQ(eq->Coefficients()[1], 0.75);
  EXPECT_EQ(eq->variance, 2.0);
  ASSERT_TRUE(f->HasCode());
  EXPECT_EQ(f->dependent, y);
  // Converting the formula back shows that its code was built from the new terms and coefficients,
  // not just that some code exists.
  EQUATION* back = f->ToEquation();
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->size, 2);
  EXPECT_EQ(back->terms[1].series, y);
  EXPECT_EQ(back->terms[1].lag, 1);
  EXPECT_EQ(back->Coefficients()[0], 0.25);
  EXPECT_EQ(back->Coefficients()[1], 0.75);
}

TEST_F(EquationHandlerTest, EquationErrors) {
  EQUATION* eq = EQUATION::Create(0);
  // Never dimensioned, so it has a type and a name but no data.
  MATRIX* no_data = MATRIX::CreateOfType(language::kTypeVectorReal);
  no_data->SetName("EMPTYLAGS");
  struct Case {
    const char* what;
    std::function<void()> fill;
    int error;
  };
  const Case cases[] = {
      {"no equation", [&] { Absent(); }, 403},
      {"lag array without data",
       [&] {
         Param(language::kTypeEquation, eq);
         Param(language::kTypeSeriesReal, y);
         ObjectOption(kAr, language::kTypeVectorReal, no_data);
       },
       601},
      {"coefficients of the wrong size",
       [&] {
         Param(language::kTypeEquation, eq);
         Param(language::kTypeSeriesReal, y);
         Option(kAr, language::kTypeInteger, 2);
         // AR=2 with the constant makes three terms, so two coefficients do not fit.
         ObjectOption(kCoe, language::kTypeVectorReal, Vector({1, 2}, 2, 1));
       },
       605},
      {"no last regression",
       [&] {
         Param(language::kTypeEquation, eq);
         // The fixture has removed the regression source, so there is nothing to take.
         Option(kLas, 0, 1);
       },
       1401},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(kEQU);
    c.fill();
    EXPECT_EQ(ErrorOf(&InstrEQU), c.error);
  }
}

// Options of ASSOCIATE by position.
constexpr int kPer = 0, kAssCoe = 1, kAssVar = 3;

TEST_F(EquationHandlerTest, AssociateVectorChecksSizeAndLinks) {
  EQUATION* eq = Defined({1, 2, 3});
  Begin(kASS);
  Param(language::kTypeEquation, eq);
  Param(language::kTypeVectorReal, Vector({1, 2}, 2, 1));
  EXPECT_EQ(ErrorOf(&InstrASS), 605);
  // The refused vector must not have changed anything: the first coefficient is still 1.
  EXPECT_EQ(eq->Coefficients()[0], 1.0);

  // One row of three is accepted like a column of three, so the number of elements counts and not
  // the shape.
  MATRIX* v = Vector({7, 8, 9}, 1, 3);
  Begin(kASS);
  Param(language::kTypeEquation, eq);
  Param(language::kTypeVectorReal, v);
  Option(kPer, 0, 1);
  ASSERT_EQ(ErrorOf(&InstrASS), 0);
  EXPECT_EQ(eq->Coefficients()[2], 9.0);
  // With PER the equation uses the storage of the matrix, so a value written there shows up in the
  // equation without another ASSOCIATE.
  static_cast<double*>(v->RawData())[1] = -4.0;
  EXPECT_EQ(eq->Coefficients()[1], -4.0);

  Begin(kASS);
  Param(language::kTypeEquation, eq);
  Param(language::kTypeVectorReal, Vector({5, 5, 5}, 3, 1));
  ASSERT_EQ(ErrorOf(&InstrASS), 0);
  // Without PER the values are copied and the earlier link is removed.
  EXPECT_EQ(eq->linked, nullptr);
  EXPECT_EQ(eq->Coefficients()[1], 5.0);
}

TEST_F(EquationHandlerTest, AssociateVarianceOnlyAndUndefinedEquation) {
  EQUATION* eq = Defined({1, 2});
  Begin(kASS);
  Param(language::kTypeEquation, eq);
  double variance = 0.5;
  ObjectOption(kAssVar, language::kTypeReal, &variance);
  // COE is switched off explicitly, so only the variance is taken and no vector is needed.
  Option(kAssCoe, 0, 0);
  ASSERT_EQ(ErrorOf(&InstrASS), 0);
  EXPECT_EQ(eq->variance, 0.5);
  EXPECT_EQ(eq->Coefficients()[1], 2.0);

  Begin(kASS);
  // A new equation has no terms yet, which gives 803; leaving the equation out altogether gives
  // 403.
  Param(language::kTypeEquation, EQUATION::Create(0));
  EXPECT_EQ(ErrorOf(&InstrASS), 803);
  Begin(kASS);
  EXPECT_EQ(ErrorOf(&InstrASS), 403);
}

TEST_F(EquationHandlerTest, FormulaFromEquationKeepsItsTerms) {
  EQUATION* eq = Defined({2.5, 0.5});
  eq->variance = 3.0;
  language::FRML* f = language::FRML::Create(0);
  Begin(kFRM);
  Param(language::kTypeFrmlReal, f);
  // Option 0 of FRML is the source equation; its dependent variable and variance must reach the
  // formula too.
  ObjectOption(0, language::kTypeEquation, eq);
  ASSERT_EQ(ErrorOf(&InstrFRM), 0);
  EXPECT_EQ(f->dependent, y);
  EXPECT_EQ(f->variance, 3.0);
  EQUATION* back = f->ToEquation();
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->size, 2);
  EXPECT_EQ(back->terms[0].series, constant);
  EXPECT_EQ(back->Coefficients()[0], 2.5);
  EXPECT_EQ(back->terms[1].series, x);
  EXPECT_EQ(back->Coefficients()[1], 0.5);

  Begin(kFRM);
  EXPECT_EQ(ErrorOf(&InstrFRM), 403);
  Begin(kFRM);
  Param(language::kTypeFrmlReal, f);
  Option(1, 0, 1);  // LAS
  // LAS fails for want of a regression, although the formula parameter itself is good.
  EXPECT_EQ(ErrorOf(&InstrFRM), 1401);
  Begin(kFRM);
  Param(language::kTypeFrmlReal, f);
  ObjectOption(0, language::kTypeEquation, eq);
  Option(3, 0, 1);  // ADD without VEC or NAM
  EXPECT_EQ(ErrorOf(&InstrFRM), 210);
}

TEST_F(EquationHandlerTest, GroupBuildsModelAndReplacesCovariance) {
  language::MODEL* model = language::MODEL::Create(0);
  EQUATION* a = Defined({1, 2});
  EQUATION* b = Defined({3});
  MATRIX* cv = MATRIX::CreateOfType(language::kTypeSymReal);
  auto* d = static_cast<double*>(MATRIX::Dimension(cv, 2, 2));
  // Packed lower triangle by rows: d[0] is (1,1), d[1] is (2,1) and d[2] is (2,2), so a 2 by 2
  // matrix needs three values.
  d[0] = 1.0;
  d[1] = 0.5;
  d[2] = 2.0;
  Begin(kGRO);
  Param(language::kTypeModel, model);
  Param(language::kTypeEquation, a);
  Param(language::kTypeEquation, b);
  ObjectOption(0, language::kTypeSymReal, cv);
  ASSERT_EQ(ErrorOf(&InstrGRO), 0);
  ASSERT_EQ(model->count, 2);
  EXPECT_EQ(model->members[0].Equation(), a);
  EXPECT_EQ(model->members[1].Equation(), b);
  ASSERT_NE(model->covariance, nullptr);
  // The off-diagonal 0.5 shows that the packed values arrived in order.
  EXPECT_EQ(static_cast<double*>(model->covariance->RawData())[1], 0.5);

  Begin(kGRO);
  Param(language::kTypeModel, model);
  Param(language::kTypeEquation, b);
  ASSERT_EQ(ErrorOf(&InstrGRO), 0);
  // A second GROUP replaces the members instead of adding to them, and without the covariance
  // option the old matrix is dropped as well.
  EXPECT_EQ(model->count, 1);
  EXPECT_EQ(model->covariance, nullptr);

  Begin(kGRO);
  Param(language::kTypeModel, model);
  Absent();
  EXPECT_EQ(ErrorOf(&InstrGRO), 403);
  Begin(kGRO);
  EXPECT_EQ(ErrorOf(&InstrGRO), 403);
}

TEST_F(EquationHandlerTest, RegressorListsExpandBracesAndRanges) {
  // Braces and TO travel in the item list as negative codes among the series numbers and lags.
  constexpr std::int64_t kOpen = -32763, kClose = -32764, kTo = -32766;
  const std::int64_t X = x->Number(), Y = y->Number();
  struct Case {
    const char* what;
    std::vector<std::int64_t> items;
    std::vector<Term> expected;
  };
  // Number 0 is the constant. A range of 2 TO 0 is turned round and gives lags 0, 1, 2, yet 1 TO 0
  // gives nothing, so a downward range ending at 0 has a special case when it starts at 1.
  const std::vector<Case> cases = {
      {"series and lags", {0, X, kOpen, 1, 3, kClose}, {{constant, 0}, {x, 1}, {x, 3}}},
      {"lag range written downwards", {Y, kOpen, 2, kTo, 0, kClose}, {{y, 0}, {y, 1}, {y, 2}}},
      {"1 TO 0 gives nothing", {X, kOpen, 1, kTo, 0, kClose}, {}},
      {"series range", {X, kTo, Y}, {{x, 0}, {y, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = ExpandRegressorItems(c.items.data(), static_cast<std::int64_t>(c.items.size()));
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].series, c.expected[i].series) << i;
      EXPECT_EQ(got[i].lag, c.expected[i].lag) << i;
    }
  }
  struct Bad {
    std::vector<std::int64_t> items;
    int error;
  };
  // A TO without a neighbour on either side gives 508. A brace that opens without a series, or
  // closes without an opening one, gives 128, and one left open at the end gives 129.
  const std::vector<Bad> bad = {
      {{kTo, X}, 508}, {{X, kTo}, 508}, {{kOpen, 1, kClose}, 128}, {{X, kClose}, 128}, {{X, kOpen, 1}, 129}};
  for (const Bad& b : bad) {
    EXPECT_EQ(ErrorOf([&] { ExpandRegressorItems(b.items.data(), static_cast<std::int64_t>(b.items.size())); }),
              b.error);
  }
}

}  // namespace
}  // namespace quob::interp

namespace quob::interp {
namespace {

// A last regression of Y on CONSTANT and X{1} over entries 2..4, handed out by a fake source.
struct FakeRegression {
  // The members are static because Source is installed as a plain function and has no object to
  // read from.
  static inline language::EquationTerm terms[2];
  static inline double coefficients[2] = {0.6, 0.8};
  static inline SERIES* dependent = nullptr;
  static inline std::int64_t flags = 127;
  static bool Source(language::LastRegressionView* view) {
    view->flags = flags;
    view->count = 2;
    view->terms = terms;
    view->coefficients = coefficients;
    view->dependent = dependent;
    view->variance = 1.2;
    // First and last entry of the sample; residuals outside it must not reach the equation.
    view->sample = {2, 4};
    return true;
  }
};

class LastRegressionTest : public EquationHandlerTest {
 protected:
  void SetUp() override {
    // The base part goes first: it creates the series used below and clears the regression source,
    // which is then set to the fake. Its TearDown puts back the original source.
    EquationHandlerTest::SetUp();
    FakeRegression::terms[0] = {constant, 0};
    FakeRegression::terms[1] = {x, 1};
    FakeRegression::dependent = y;
    // Restored for each test, since the test of the kind flags changes this static value.
    FakeRegression::flags = 127;
    language::SetLastRegressionSource(&FakeRegression::Source);
    // The array is indexed by entry number, so element 0 is unused. Entries 2 to 4 hold -0.5, 0.25
    // and 0.5; the 9s at entries 1 and 5 lie outside the sample and would show if they were
    // copied.
    const double resids[6] = {9, 9, -0.5, 0.25, 0.5, 9};
    language::StoreGlobalResiduals(resids, {1, 5});
  }
};

TEST_F(LastRegressionTest, EquationTakesTermsVarianceAndSampleResiduals) {
  EQUATION* eq = EQUATION::Create(0);
  Begin(kEQU);
  Param(language::kTypeEquation, eq);
  Option(kLas, 0, 1);
  ASSERT_EQ(ErrorOf(&InstrEQU), 0);
  ASSERT_EQ(eq->size, 2);
  EXPECT_TRUE((Term{eq->terms[1].series, eq->terms[1].lag} == Term{x, 1}));
  EXPECT_EQ(eq->Coefficients()[0], 0.6);
  EXPECT_EQ(eq->Coefficients()[1], 0.8);
  EXPECT_EQ(eq->dependent, y);
  EXPECT_EQ(eq->variance, 1.2);  // kept: no VAR option
  std::int64_t first = 0, last = 0;
  eq->residuals->DefinedRange(&first, &last);
  EXPECT_EQ(first, 2);  // only the sample's entries
  EXPECT_EQ(last, 4);
  // Entry 3 keeps its own number after the cut to the sample; it is not renumbered from 1.
  EXPECT_EQ(eq->residuals->Value(3), 0.25);

  // A dependent variable given replaces the regression's; VAR replaces its variance.
  Begin(kEQU);
  Param(language::kTypeEquation, eq);
  // X takes the place of Y as the dependent variable, while the terms still come from the
  // regression.
  Param(language::kTypeSeriesReal, x);
  Option(kLas, 0, 1);
  double variance = 5.0;
  ObjectOption(kVar, language::kTypeReal, &variance);
  ASSERT_EQ(ErrorOf(&InstrEQU), 0);
  EXPECT_EQ(eq->dependent, x);
  EXPECT_EQ(eq->variance, 5.0);
}

TEST_F(LastRegressionTest, KindFlagsDecideWhatCanBeMade) {
  struct Case {
    std::int64_t flags;
    int equation_error, formula_error;
  };
  // Flag 8 allows an equation, 16 a formula and 0 neither. The fixture's 127 contains both bits,
  // so there both can be made.
  for (const Case& c : {Case{8, 0, 1401}, Case{16, 1401, 0}, Case{0, 1401, 1401}}) {
    SCOPED_TRACE(c.flags);
    FakeRegression::flags = c.flags;
    Begin(kEQU);
    Param(language::kTypeEquation, EQUATION::Create(0));
    Option(kLas, 0, 1);
    EXPECT_EQ(ErrorOf(&InstrEQU), c.equation_error);
    language::FRML* f = language::FRML::Create(0);
    Begin(kFRM);
    Param(language::kTypeFrmlReal, f);
    Option(1, 0, 1);  // LAS
    EXPECT_EQ(ErrorOf(&InstrFRM), c.formula_error);
    // A formula that was refused has nothing to convert back.
    if (c.formula_error != 0) continue;
    EQUATION* back = f->ToEquation();
    ASSERT_EQ(back->size, 2);
    EXPECT_EQ(back->terms[1].series, x);
    EXPECT_EQ(back->terms[1].lag, 1);
    EXPECT_EQ(back->Coefficients()[1], 0.8);
    EXPECT_EQ(f->dependent, y);
  }
}

// FRML options by position.
constexpr int kFrmEqu = 0, kFrmAdd = 3, kFrmPar = 4, kFrmNam = 5, kFrmVec = 6;

// The label is returned as a string, so it can be compared by its text.
std::string MemberLabel(language::PARMSET* set, std::size_t i) {
  return static_cast<const language::ParmsetMember*>(set->Members().At(i))->label;
}

TEST_F(EquationHandlerTest, ParmsetMembersReferToTheCoefficientHolders) {
  EQUATION* eq = Defined({2.5, 0.5, 0.25});
  language::PARMSET* set = language::PARMSET::Create(0);
  set->Members();
  language::ParmsetMember stale{};
  set->Members().Append(&stale);  // PARMSET without ADDPARMS starts from an empty set
  // Three elements for the three coefficients; the matrix becomes their holder in the members that
  // follow.
  MATRIX* v = Vector({0, 0, 0}, 3, 1);
  Begin(kFRM);
  Param(language::kTypeFrmlReal, language::FRML::Create(0));
  ObjectOption(kFrmEqu, language::kTypeEquation, eq);
  ObjectOption(kFrmPar, language::kTypeParmset, set);
  ObjectOption(kFrmVec, language::kTypeVectorReal, v);
  ASSERT_EQ(ErrorOf(&InstrFRM), 0);
  // Three and not four: the stale member has been removed.
  ASSERT_EQ(set->Members().Count(), 3u);
  // The label joins the holder's element and the term it belongs to.
  EXPECT_EQ(MemberLabel(set, 0), "V(1)=Constant");
  EXPECT_EQ(MemberLabel(set, 2), "V(3)=X{2}");
  // Each member's code ends in the reference to its element.
  const auto* m = static_cast<const language::ParmsetMember*>(set->Members().At(1));
  // A member holds only an offset into the shared entries of the set, where its code starts.
  const auto* code = static_cast<const std::int64_t*>(set->Entries().Data()) + m->position;
  // The code is 13 words long and ends in a 0 at index 12. Word 7 is the address of the matrix and
  // word 10 the element, counted from 1, so the member at index 1 has 2 there.
  EXPECT_EQ(code[0], 13);
  EXPECT_EQ(code[7], reinterpret_cast<std::int64_t>(v));
  EXPECT_EQ(code[10], 2);
  EXPECT_EQ(code[11], 613);
  EXPECT_EQ(code[12], 0);

  // ADDPARMS appends NAMES members: the variables B1.. hold the coefficients.
  Begin(kFRM);
  Param(language::kTypeFrmlReal, language::FRML::Create(0));
  ObjectOption(kFrmEqu, language::kTypeEquation, eq);
  ObjectOption(kFrmPar, language::kTypeParmset, set);
  Option(kFrmAdd, 0, 1);
  // The prefix is given in lower case, and the variables made from it are B1, B2 and B3.
  ObjectOption(kFrmNam, language::kTypeString, "b");
  ASSERT_EQ(ErrorOf(&InstrFRM), 0);
  // The three members from before stay in front and three new ones follow.
  ASSERT_EQ(set->Members().Count(), 6u);
  EXPECT_EQ(MemberLabel(set, 3), "B1");
  EXPECT_EQ(MemberLabel(set, 5), "B3");
  // Returns the variable the handler has already made, so its value is the second coefficient and
  // its address the one in the member's code.
  auto* b2 = static_cast<double*>(language::DeclareGlobalVariable("B2", language::kTypeReal));
  EXPECT_EQ(*b2, 0.5);
  const auto* n = static_cast<const language::ParmsetMember*>(set->Members().At(4));
  EXPECT_EQ(static_cast<const std::int64_t*>(set->Entries().Data())[n->position + 7], reinterpret_cast<std::int64_t>(b2));
}

TEST_F(EquationHandlerTest, ParmsetMemberLabelsOfArrays) {
  struct Case {
    std::int64_t type;
    std::int64_t i;
    const char* label;
  };
  // The index is a storage position counted from 0. A 3 by 3 RECTANGULAR is stored by columns: 7 =
  // 2 * 3 + 1 is row 2 of column 3. A SYMMETRIC is packed by rows of 1, 2 and 3 elements: position
  // 4 is the second one of row 3.
  const Case cases[] = {{language::kTypeVectorReal, 4, "A(5)"},
                        {language::kTypeRectReal, 7, "A(2,3)"},
                        {language::kTypeSymReal, 4, "A(3,2)"}};
  for (const Case& c : cases) {
    MATRIX* a = MATRIX::CreateOfType(c.type);
    a->SetName("A");
    MATRIX::Dimension(a, 3, 3);
    char label[33];
    language::ArrayElementLabel(*a, c.i, label);
    EXPECT_STREQ(label, c.label);
  }
}

struct FakeReader {
  static inline CoefficientFileRequest seen;
  static inline bool opens = true;
  static bool Read(const CoefficientFileRequest& request, double* values, std::int64_t n) {
    // The request is kept even when the read then fails, so a test can check what was asked for.
    seen = request;
    // Returns before any value is written, as for a unit that cannot be opened.
    if (!opens) return false;
    // Gives 10, 20 and so on, which differ from the coefficients the equation starts with.
    for (std::int64_t k = 0; k < n; ++k) values[k] = 10.0 * static_cast<double>(k + 1);
    return true;
  }
};

// ASSOCIATE options by position.
constexpr int kAssFrm = 2, kAssFor = 5, kAssUni = 6, kAssFre = 7;

TEST_F(EquationHandlerTest, AssociateFromFileGoesThroughTheInstalledReader) {
  EQUATION* eq = Defined({1, 2});
  Begin(kASS);
  Param(language::kTypeEquation, eq);
  Option(kAssFre, 0, 1);
  EXPECT_EQ(ErrorOf(&InstrASS), 1843);  // no reader installed
  // The error must come before the coefficients are touched.
  EXPECT_EQ(eq->Coefficients()[1], 2.0);

  // Stays installed for the rest of the test; TearDown puts back the reader that was there before.
  SetCoefficientFileReader(&FakeReader::Read);
  language::FRML* f = language::FRML::Create(0);
  Begin(kASS);
  Param(language::kTypeEquation, eq);
  ObjectOption(kAssFor, language::kTypeString, "CSV");
  ObjectOption(kAssUni, language::kTypeLabel, "COEF");
  ObjectOption(kAssFrm, language::kTypeFrmlReal, f);
  FakeReader::opens = true;
  ASSERT_EQ(ErrorOf(&InstrASS), 0);
  EXPECT_STREQ(FakeReader::seen.format_text, "CSV");
  EXPECT_STREQ(FakeReader::seen.unit_name, "COEF");
  // FRE is not given in this call, so the format text is the only description of the file.
  EXPECT_FALSE(FakeReader::seen.free_format);
  EXPECT_EQ(eq->Coefficients()[1], 20.0);
  EQUATION* back = f->ToEquation();  // the formula was rebuilt from the values read
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Coefficients()[1], 20.0);

  // A unit that does not open leaves the coefficients alone.
  FakeReader::opens = false;
  // A value other than the 20 read before, so the last check can tell coefficients left alone from
  // ones read again.
  eq->Coefficients()[1] = 7.0;
  Begin(kASS);
  Param(language::kTypeEquation, eq);
  Option(kAssFre, 0, 1);
  // Failing to open the unit is not an error of the instruction: it returns normally.
  ASSERT_EQ(ErrorOf(&InstrASS), 0);
  EXPECT_TRUE(FakeReader::seen.free_format);
  // Without the unit option the reader gets a null name and not an empty one.
  EXPECT_EQ(FakeReader::seen.unit_name, nullptr);
  EXPECT_EQ(eq->Coefficients()[1], 7.0);
}

TEST_F(EquationHandlerTest, GroupRefusesMembersThatAreNoModelEquationOrFormula) {
  language::MODEL* model = language::MODEL::Create(0);
  Begin(kGRO);
  Param(language::kTypeModel, model);
  // A series is a valid object but cannot be a member of a model.
  Param(language::kTypeSeriesReal, x);
  EXPECT_EQ(ErrorOf(&InstrGRO), 122);
  // The refused member leaves the new model empty.
  EXPECT_EQ(model->count, 0);
}

}  // namespace
}  // namespace quob::interp

// Tests on the last regression, its restrictions, STWISE and SWEEP through programs: the
// numbered errors, collinear tested coefficients and repeated restrictions.
#include <cmath>
#include <string>

#include "estimation/estimation_state_reset.h"
#include "estimation/least_squares/instrument_list.h"
#include "estimation/least_squares/last_regression_builtins.h"
#include "estimation/least_squares/regression_results.h"
#include "instructions/data/tests/data_program_fixture.h"
#include "instructions/regression/hypotheses/hypothesis_instructions.h"
#include "instructions/regression/linear/linreg_instruction.h"
#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/blocks/declarations.h"
#include "interpreter/instructions/equation_handlers.h"
#include "interpreter/instructions/interpreter_handlers.h"
#include "language/language_reset.h"
#include "language/symbol_table.h"
#include "runtime/errors/error_report.h"

namespace quob::regression {
namespace {

// Runs small programs through the interpreter and checks the error number, the printed text or the
// variables they leave behind. SetUp installs the handlers and clears the last regression and
// instrument list, Data and Regression build the common program prefix, and Scalar reads results
// back from the symbol table. The tests cover numbered errors, dependent restrictions, the sign of
// a single restriction and gradients of a function. The last regression outlives a program, which
// is why it is reset before and after each test.
class HypothesisTest : public datainstr::testing::DataProgramTest {
 protected:
  void SetUp() override {
    DataProgramTest::SetUp();
    interp::InstallInterpreterHandlers();
    interp::InstallBuiltinBodies();
    interp::InstallBlockInstructionHandlers();
    interp::InstallEquationHandlers();
    InstallLinregHandler();
    InstallHypothesisHandlers();
    // Without this, a case that expects error 1401 could find the regression of an earlier test.
    estimation::ResetLastRegression();
    estimation::ResetInstrumentList();
    estimation::InstallLastRegressionBuiltins();
    estimation::InstallEstimationReset();
  }
  void TearDown() override {
    language::SetStateResetHook(nullptr);
    estimation::ResetLastRegression();
    DataProgramTest::TearDown();
  }
  // Call after Run, as it looks up a variable the program created. INTEGER values are widened so
  // that counts and reals compare alike, and -999 marks a symbol that exists without a value.
  static double Scalar(const char* name) {
    language::SymbolEntry e{};
    EXPECT_TRUE(language::FindSymbol(name, &e, 0)) << name;
    if (e.value.object == nullptr) return -999.0;
    if (e.type == language::kTypeInteger) return static_cast<double>(*static_cast<std::int64_t*>(e.value.object));
    return *static_cast<double*>(e.value.object);
  }
  // Writes six rows of three series. The row count matters to the tests below, through both the
  // residual degrees and the STWISE case that needs as many candidates as rows.
  std::string Data() {
    folder.Write("d.csv", "Y,X,Z\n1,1,2\n3,2,1\n2,3,5\n5,4,3\n4,6,6\n7,5,9\n");
    return "OPEN DATA " + folder.File("d.csv") + "\nDATA(FORMAT=CSV,ORG=COL) / Y X Z\n";
  }
  // Three regressors on six rows leave 3 residual degrees. In coefficient numbers CONSTANT is 1, X
  // is 2 and Z is 3, so 4 is the first number out of range.
  std::string Regression() { return Data() + "LINREG(NOPRINT) Y\n# CONSTANT X Z\n"; }
};

TEST_F(HypothesisTest, NumberedErrors) {
  struct Case {
    const char* what;
    std::string program;
    int number;
  };
  const std::string reg = Regression();
  // Each program is valid up to the one mistake it names. The two EXCLUDE cases differ in what
  // fails to match: W is a series that is not a regressor, while X{1} is a regressor's series at
  // another lag. The STWISE case with error 1416 offers CONSTANT X Z W V U, six candidates for six
  // rows.
  const Case cases[] = {
      {"TEST without a regression", Data() + "TEST\n# 1\n# 0\n", 1401},
      {"a coefficient number past K", reg + "TEST\n# 2 4\n# 0 0\n", 1411},
      {"too few hypothesised values", reg + "TEST\n# 2 3\n# 0\n", 703},
      {"a covariance of the wrong size", reg + "DECLARE SYMMETRIC S(2,2)\nCOMPUTE S=%IDENTITY(2)\nTEST(COV=S,ZERO)\n# 2\n", 605},
      {"a tested vector without data", reg + "DECLARE VECTOR H\nTEST(VECTOR=H)\n# 2\n", 601},
      {"EXCLUDE of a series not in the regression", reg + "SET W = X*X\nEXCLUDE\n# W\n", 1404},
      {"EXCLUDE of a lag not in the regression", reg + "EXCLUDE\n# X{1}\n", 1404},
      {"SUMMARIZE without a regression", Data() + "SUMMARIZE\n# X\n", 1401},
      {"CDF without a distribution", "CDF\n", 403},
      {"CDF with an unknown distribution", "CDF GAMMA 1.0\n", 404},
      {"CDF FTEST without its second degree", "CDF FTEST 1.0 3\n", 403},
      {"CDF TTEST without degrees", "CDF TTEST 1.0\n", 403},
      {"RESTRICT without a count", reg + "RESTRICT\n", 403},
      {"RESTRICT with no restrictions", reg + "RESTRICT 0\n", 1502},
      {"RESTRICT without a regression", Data() + "RESTRICT 1\n# 2\n# 1 0\n", 1401},
      {"a restricted coefficient past K", reg + "RESTRICT 1\n# 5\n# 1 0\n", 1411},
      {"a restriction short of its value", reg + "RESTRICT 1\n# 2 3\n# 1 1\n", 703},
      {"MRESTRICT without a count", reg + "MRESTRICT\n", 403},
      {"MRESTRICT with no restrictions", reg + "COMPUTE R=%ZEROS(1,3)\nMRESTRICT 0 R\n", 1502},
      {"MRESTRICT without R", reg + "MRESTRICT 1\n", 403},
      {"MRESTRICT with R of the wrong width", reg + "COMPUTE R=%ZEROS(1,2)\nMRESTRICT 1 R\n", 605},
      {"MRESTRICT with r of the wrong length", reg + "COMPUTE R=%ZEROS(1,3)\nMRESTRICT 1 R ||1.0,2.0||\n", 605},
      {"STWISE without a dependent variable", Data() + "STWISE\n# CONSTANT X\n", 403},
      {"STWISE starting with as many candidates as rows",
       Data() + "SET W = X*X\nSET V = Z*Z\nSET U = X*Z\nSTWISE(METHOD=BACKWARD) Y\n# CONSTANT X Z W V U\n", 1416},
      {"HC1 with lags in LINREG", Data() + "LINREG(LWINDOW=HC1,LAGS=2) Y\n# CONSTANT X\n", 1420},
      {"SWEEP of the last regression's variables without one", Data() + "SWEEP(LASTREG)\n# CONSTANT\n", 1401},
      {"SWEEP on an empty instrument list", Data() + "SWEEP(INSTRUMENTS)\n# Y\n", 1408},
      {"HC2 with lags in STWISE", Data() + "STWISE(LWINDOW=HC2,LAGS=1) Y\n# CONSTANT X\n", 1420},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so a number left by the previous program cannot satisfy the check.
    runtime::LastErrorNumber = 0;
    const auto r = Run(c.program);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(runtime::LastErrorNumber, c.number) << r.output;
  }
}

// Collinear tested coefficients and a repeated restriction lose a degree of freedom each:
// warning 1213, a statistic with one degree, and under CREATE one more residual degree.
TEST_F(HypothesisTest, DependentRestrictionsCountOnce) {
  // The second restriction, 2*b2 = 1.0, is twice the first, b2 = 0.5, so together they have rank
  // 1. CREATE alters the regression the later steps would test, so LINREG is run again before the
  // single restriction and again before the pair. Results are copied into ordinary variables at
  // once because the next instruction overwrites the reserved ones.
  const auto r = Run(Regression() + "COMPUTE NDF0=%NDF\nRESTRICT(CREATE,NOPRINT) 2\n# 2\n# 1 0.5\n# 2\n# 2 1.0\n"
                                    "COMPUTE NDF1=%NDF,D1=%NDFTEST\n"
                                    "LINREG(NOPRINT) Y\n# CONSTANT X Z\nRESTRICT(NOPRINT) 1\n# 2\n# 1 0.5\n"
                                    "COMPUTE SINGLE=%CDSTAT\n"
                                    "LINREG(NOPRINT) Y\n# CONSTANT X Z\nRESTRICT(NOPRINT) 2\n# 2\n# 1 0.5\n# 2\n# 2 1.0\n"
                                    "COMPUTE DOUBLE=%CDSTAT\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("rank 1, fewer than the 2"), std::string::npos) << r.output;
  // Two restrictions were written but one is independent, so the residual degrees rise from 3 to
  // 4.
  EXPECT_EQ(Scalar("NDF1"), Scalar("NDF0") + 1);
  EXPECT_EQ(Scalar("D1"), 1);
  // The repeated restriction must not change the statistic; the tolerance is relative because the
  // two are computed from systems of different size.
  EXPECT_NEAR(Scalar("DOUBLE"), Scalar("SINGLE"), 1e-9 * Scalar("SINGLE"));
}

// One restriction on one coefficient gives t = (r - b)/se: its sign follows r - R b.
TEST_F(HypothesisTest, SingleRestrictionSignFollowsTheRestriction) {
  // The cards restrict coefficient 2 with weight 1 to the value 0. The estimate and its standard
  // error are saved before RESTRICT runs.
  const auto r = Run(Regression() + "COMPUTE B2=%BETA(2),SE2=%STDERRS(2)\n"
                                    "RESTRICT 1\n# 2\n# 1 0\n");
  ASSERT_EQ(r.status, 0) << r.output;
  // With r = 0, r - b is -b2, so a positive estimate has to print a negative t.
  const double t = -Scalar("B2") / Scalar("SE2");
  char expected[64];
  // The width and precision repeat the printer's own t format, so the text can be searched for
  // literally; the 3 is six rows less three regressors.
  std::snprintf(expected, sizeof expected, "t(3)=%11.6g", t);
  EXPECT_NE(r.output.find(expected), std::string::npos) << r.output;
}

// The gradient of a function of the coefficients: exact from the derivative machine, by
// central differences under NUMERICAL, and given back through DERIVES.
TEST_F(HypothesisTest, GradientsOfAFunction) {
  // For b2*b3 the gradient is (0, b3, b2), which gives known values for both methods. VN is saved
  // before the second SUMMARIZE replaces %VARLC.
  const auto r = Run(Regression() + "DECLARE VECTOR DN DA\n"
                                    "SUMMARIZE(NUMERICAL,DERIVES=DN,NOPRINT) %BETA(2)*%BETA(3)\n"
                                    "COMPUTE VN=%VARLC\n"
                                    "SUMMARIZE(DERIVES=DA,NOPRINT) %BETA(2)*%BETA(3)\n"
                                    "COMPUTE VA=%VARLC,N1=DN(1),N2=DN(2),N3=DN(3),A1=DA(1),A2=DA(2),A3=DA(3)\n"
                                    "COMPUTE B2=%BETA(2),B3=%BETA(3)\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Scalar("A1"), 0.0);
  // The analytic derivatives of a product are the other factors themselves, so exact equality is
  // expected.
  EXPECT_EQ(Scalar("A2"), Scalar("B3"));
  EXPECT_EQ(Scalar("A3"), Scalar("B2"));
  // The function does not involve coefficient 1, so shifting it leaves both evaluations identical
  // and the difference exactly zero. For the other two a central difference of a product has no
  // truncation error, and the tolerance covers rounding.
  EXPECT_EQ(Scalar("N1"), 0.0);
  EXPECT_NEAR(Scalar("N2"), Scalar("B3"), 1e-9 * std::fabs(Scalar("B3")));
  EXPECT_NEAR(Scalar("N3"), Scalar("B2"), 1e-9 * std::fabs(Scalar("B2")));
  EXPECT_NEAR(Scalar("VN"), Scalar("VA"), 1e-8 * Scalar("VA"));
}

}  // namespace
}  // namespace quob::regression

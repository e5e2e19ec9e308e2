// Systems through programs: the numbered errors of END(SYSTEM), ESTIMATE, IMPULSE and
// HISTORY, and the names and covariance of a MODEL made by SYSTEM.
#include <cstring>
#include <string>

#include "estimation/estimation_state_reset.h"
#include "estimation/least_squares/regression_results.h"
#include "instructions/data/tests/data_program_fixture.h"
#include "instructions/timeseries/forecast/forecast_instructions.h"
#include "interpreter/blocks/compiled_runner.h"
#include "interpreter/blocks/declarations.h"
#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/instructions/equation_handlers.h"
#include "interpreter/instructions/interpreter_handlers.h"
#include "interpreter/reader/system_definition.h"
#include "language/equation.h"
#include "language/language_reset.h"
#include "language/matrix.h"
#include "language/model.h"
#include "language/symbol_table.h"
#include "runtime/errors/error_report.h"

namespace quob::timeseries {
namespace {

// Runs whole programs through the interpreter and checks either the error number they stop with or
// the MODEL objects they leave behind. System definitions and the last regression live in state
// that outlasts a program, so the fixture resets both before and after each test and installs the
// handlers and the block compiler before any program runs. The tests put the shared data program
// in front of their own instructions, and the model test then reads its objects back from the
// symbol table.
class SystemTest : public datainstr::testing::DataProgramTest {
 protected:
  void SetUp() override {
    DataProgramTest::SetUp();
    interp::InstallInterpreterHandlers();
    interp::InstallBuiltinBodies();
    interp::InstallBlockInstructionHandlers();
    interp::InstallBlockCompiler();
    interp::InstallEquationHandlers();
    InstallForecastHandlers();
    interp::ResetSystemState();
    estimation::ResetLastRegression();
    estimation::InstallEstimationReset();
  }
  // The reset hook is removed first, so nothing later in the teardown can call it, and the base
  // fixture goes last, the reverse of SetUp.
  void TearDown() override {
    language::SetStateResetHook(nullptr);
    estimation::ResetLastRegression();
    interp::ResetSystemState();
    DataProgramTest::TearDown();
  }
  // EXPECT is used because ASSERT macros cannot stand in a function that returns a value; a failed
  // lookup is recorded and the test runs on.
  static void* Object(const char* name) {
    language::SymbolEntry e{};
    EXPECT_TRUE(language::FindSymbol(name, &e, 0)) << name;
    return e.value.object;
  }
  // Two series with their own dynamics over 1..40.
  static std::string Data() {
    // X is set first because Y reads X{1}. FIRST supplies entry 1, where the lag has no earlier
    // entry to read.
    return "ALL 40\nSET(FIRST=1.0) X = 0.5*X{1} + SIN(T)\nSET(FIRST=0.0) Y = 0.3*Y{1} + 0.2*X{1} + COS(3*T)\n";
  }
};

TEST_F(SystemTest, NumberedErrors) {
  struct Case {
    const char* what;
    std::string program;
    int number;
  };
  const std::string d = Data();
  // A complete two-variable system for the cases that fail after END(SYSTEM); they append their
  // own ESTIMATE, IMPULSE or HISTORY.
  const std::string var = d + "DECLARE MODEL M\nSYSTEM(MODEL=M)\nVARIABLES X Y\nLAGS 1 TO 2\nDET CONSTANT\nEND(SYSTEM)\n";
  // The last two rows depend on their numbers: the model has two equations, so shock 3 is beyond
  // it, and the matrix with rows 1 and 1,1 has determinant 1*1 - 1*1 = 0.
  const Case cases[] = {
      {"END(SYSTEM) before SYSTEM", d + "END(SYSTEM)\n", 1101},
      {"ESTIMATE before a system", d + "ESTIMATE\n", 1104},
      {"ESTIMATE of a system still open", d + "SYSTEM\nVARIABLES X Y\nESTIMATE\n", 1104},
      {"a MODEL system without VARIABLES has no equations",
       d + "DECLARE MODEL M\nSYSTEM(MODEL=M)\nEND(SYSTEM)\nESTIMATE\n", 1104},
      {"two equations listed for three variables",
       d + "DECLARE EQUATION A B\nSYSTEM A B\nVARIABLES X Y X\nEND(SYSTEM)\n", 1108},
      {"an estimation range ending before its start", var + "ESTIMATE(NOPRINT) 20 10\n", 511},
      {"IMPULSE with a shock beyond the model's",
       var + "ESTIMATE(NOPRINT)\nIMPULSE(MODEL=M,NOPRINT) * 5 3\n", 1501},
      {"HISTORY with a singular covariance",
       var + "ESTIMATE(NOPRINT)\nDECLARE SYMMETRIC V(2,2)\nCOMPUTE V=||1.0|1.0,1.0||\nHISTORY(MODEL=M,FROM=30,TO=40,CV=V)\n", 4440},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so a number left by the previous one cannot make this one pass.
    runtime::LastErrorNumber = 0;
    const auto r = Run(c.program);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(runtime::LastErrorNumber, c.number) << r.output;
  }
}

// A MODEL named by SYSTEM gets equations %M(name,i), the name cut so the whole fits 16
// characters, and ESTIMATE leaves %SIGMA as the model's covariance.
TEST_F(SystemTest, ModelEquationNamesAndCovariance) {
  const auto r = Run(Data() +
                     "DECLARE MODEL VAR1\nDECLARE MODEL AVERYLONGMODELNAM\n"
                     "SYSTEM(MODEL=VAR1)\nVARIABLES X Y\nLAGS 1\nDET CONSTANT\nEND(SYSTEM)\nESTIMATE(NOPRINT)\n"
                     "SYSTEM(MODEL=AVERYLONGMODELNAM)\nVARIABLES X Y\nLAGS 1\nEND(SYSTEM)\n");
  // The checks below need both models, so a failed program ends the test here with its output.
  ASSERT_EQ(r.status, 0) << r.output;
  auto* m = static_cast<language::MODEL*>(Object("VAR1"));
  ASSERT_EQ(m->count, 2);
  EXPECT_STREQ(m->members[0].Equation()->Name(), "%M(VAR1,1)");
  EXPECT_STREQ(m->members[1].Equation()->Name(), "%M(VAR1,2)");
  ASSERT_NE(m->covariance, nullptr);
  EXPECT_EQ(m->covariance->Rows(), 2);
  auto* longer = static_cast<language::MODEL*>(Object("AVERYLONGMODELNAM"));
  ASSERT_EQ(longer->count, 2);
  // "%M(" takes 3 of the 16 characters and leaves 13 for the name, so the index and the closing
  // parenthesis are cut off as well.
  EXPECT_STREQ(longer->members[1].Equation()->Name(), "%M(AVERYLONGMODE");
  // One lag each of X and Y plus the constant make 3 terms.
  EXPECT_EQ(m->members[0].Equation()->size, 3);
  EXPECT_EQ(longer->members[0].Equation()->size, 2);  // no DET: no constant
}

}  // namespace
}  // namespace quob::timeseries

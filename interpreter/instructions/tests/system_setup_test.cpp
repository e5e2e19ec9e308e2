// MODIFY and the pieces of a system definition (SYSTEM, VARIABLES, LAGS, DET, TVARYING, ECT)
// through programs: what the record holds afterwards, and the numbered errors.
#include <gtest/gtest.h>

#include "interpreter/blocks/declarations.h"
#include "interpreter/instructions/equation_handlers.h"
#include "interpreter/instructions/interpreter_handlers.h"
#include "interpreter/reader/system_definition.h"
#include "interpreter/testing/program_test_util.h"
#include "language/equation.h"
#include "language/matrix.h"
#include "language/symbol_table.h"
#include "runtime/errors/error_report.h"

namespace quob::interp {
namespace {

// Runs short programs through the interpreter and then inspects what they leave behind: symbols,
// the equation modification record, the system definition and the last error number. The fixture
// installs the handlers before a program runs and resets the system state afterwards, because that
// state outlives a single run. Expected objects are looked up by name after the run, so the
// pointer checks prove identity with the named object, not merely equal contents.
class SystemSetupTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    InstallInterpreterHandlers();
    InstallEquationHandlers();
    InstallBlockInstructionHandlers();
  }
  void TearDown() override {
    ResetSystemState();
    ProgramTest::TearDown();
  }
  // A failed lookup is reported but does not stop the test, which goes on with whatever the
  // value-initialised entry holds.
  static void* Object(const char* name) {
    language::SymbolEntry e{};
    EXPECT_TRUE(language::FindSymbol(name, &e, 0)) << name;
    return e.value.object;
  }
  // E1 is complete, with coefficients 1.0 and 2.0 on CONSTANT and X1. E2 is only declared, so it
  // can receive a copy and also serves as the undefined equation of error 803.
  static constexpr const char* kData =
      "DECLARE SERIES Y X1 X2 X3\n"
      "EQUATION(COEFFS=||1.0,2.0||) E1 Y\n# CONSTANT X1\nDECLARE EQUATION E2\n";
};

TEST_F(SystemSetupTest, ModifyWithACopyLeavesTheFirstEquation) {
  const auto r = Run(std::string(kData) + "MODIFY(NOPRINT) E1 E2\n");
  ASSERT_EQ(r.status, 0) << r.output;
  auto* e1 = static_cast<language::EQUATION*>(Object("E1"));
  auto* e2 = static_cast<language::EQUATION*>(Object("E2"));
  EXPECT_EQ(GetEquationModification().equation, e2);
  EXPECT_EQ(GetEquationModification().flag, 1);
  ASSERT_EQ(e2->size, 2);
  EXPECT_EQ(e2->Coefficients()[1], 2.0);
  // Writing through the copy shows that the two equations have separate coefficient storage: E1
  // must still read 1.0.
  e2->Coefficients()[0] = 5.0;
  EXPECT_EQ(e1->Coefficients()[0], 1.0);
}

TEST_F(SystemSetupTest, ListsOfTheSystemRecord) {
  const auto r = Run(std::string(kData) + "SYSTEM E1 E2\nVARIABLES Y X1 TO X3\nLAGS 1 TO 4\nDET CONSTANT X1\n"
                                          "TVARYING(NAME=\"drift\")\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const SystemDefinition& s = GetSystemDefinition();
  EXPECT_EQ(s.state, 2);
  EXPECT_EQ(s.numEquations, 2);
  EXPECT_EQ(s.equations[1], Object("E2"));
  // X1 TO X3 expands to three series, so with Y there are four and index 3 is X3.
  EXPECT_EQ(s.numVariables, 4);
  EXPECT_EQ(s.variables[3], Object("X3"));
  EXPECT_EQ(s.lags, (std::vector<std::int64_t>{1, 2, 3, 4}));
  EXPECT_EQ(s.numDeterministicItems, 2);
  EXPECT_EQ(s.varForm, 1);
  EXPECT_EQ(s.numTvarying, 4);
  // The name is typed as "drift" but found in upper case, with a number counted from 1, so index 3
  // holds DRIFT4.
  EXPECT_EQ(s.tvaryingArrays[3], Object("DRIFT4"));
  EXPECT_EQ(r.output.find("1116"), std::string::npos) << r.output;
}

TEST_F(SystemSetupTest, ModelSystemKeepsTheModelAndTakesErrorCorrection) {
  const auto r = Run(std::string(kData) + "DECLARE MODEL M\nSYSTEM(MODEL=M,CMOM) E1 E2\nECT E1\nLAGS 2\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const SystemDefinition& s = GetSystemDefinition();
  EXPECT_EQ(s.model, Object("M"));
  // With MODEL= the names after SYSTEM are not counted as equations, and ECT is accepted; after a
  // plain SYSTEM E1 E2 it ends in error 1101.
  EXPECT_EQ(s.numEquations, 0);
  EXPECT_EQ(s.jointCrossProducts, 1);
  EXPECT_EQ(s.ectFlag, 1);
  EXPECT_EQ(s.numEct, 1);
  EXPECT_EQ(s.lags, (std::vector<std::int64_t>{2}));
}

TEST_F(SystemSetupTest, NumberedErrors) {
  struct Case {
    const char* what;
    std::string program;
    int number;
  };
  const Case cases[] = {
      {"VARIABLES before SYSTEM", "DECLARE SERIES Y\nVARIABLES Y\n", 1101},
      {"LAGS before SYSTEM", "LAGS 1\n", 1101},
      {"DET before SYSTEM", "DET CONSTANT\n", 1101},
      {"TVARYING before SYSTEM", "TVARYING\n", 1101},
      {"TVARYING before VARIABLES", std::string(kData) + "SYSTEM E1\nTVARYING\n", 1103},
      {"ECT of a listed system", std::string(kData) + "SYSTEM E1 E2\nECT E1\n", 1101},
      {"MODIFY of an undefined equation", std::string(kData) + "MODIFY E2\n", 803},
      {"MODIFY of an equation without coefficients", std::string(kData) + "EQUATION E3 Y\n# CONSTANT\nMODIFY E3\n", 804},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Some cases set up a system before they fail. Without this reset, a later case could start
    // with that system still in place.
    ResetSystemState();
    // Neighbouring cases expect the same 1101, so a number left from the previous case could pass
    // for this one's.
    runtime::LastErrorNumber = 0;
    const auto r = Run(c.program);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(runtime::LastErrorNumber, c.number) << r.output;
  }
}

}  // namespace
}  // namespace quob::interp

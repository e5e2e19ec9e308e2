// LQPROG, NPREG and PLS through programs: their numbered errors.
#include <string>

#include "instructions/data/tests/data_program_fixture.h"
#include "instructions/regression/programming/programming_instructions.h"
#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/blocks/declarations.h"
#include "interpreter/instructions/interpreter_handlers.h"
#include "runtime/errors/error_report.h"

namespace quob::regression {
namespace {

// Runs short programs through the fixture and checks the error number they leave in
// LastErrorNumber. The three tests share one pattern: a table of cases, a common setup text placed
// before the failing line, and a loop that clears the number, runs the program and compares. A
// case therefore needs data that passes every earlier check, or a different number comes back.
// NpregErrors also runs one program that has to succeed.
class ProgrammingTest : public datainstr::testing::DataProgramTest {
 protected:
  void SetUp() override {
    // This override hides the fixture's own SetUp, so the base has to be called explicitly before
    // the handlers are installed.
    DataProgramTest::SetUp();
    interp::InstallInterpreterHandlers();
    interp::InstallBuiltinBodies();
    interp::InstallBlockInstructionHandlers();
    InstallProgrammingHandlers();
  }
};

TEST_F(ProgrammingTest, LqprogErrors) {
  struct Case {
    const char* what;
    std::string program;
    int number;
  };
  // Q is the identity of order 2, A is 2 by 2 and C and B hold two values; E is declared but never
  // given values, and A3 has three columns.
  const std::string setup =
      "DECLARE VECTOR X\nDECLARE RECTANGULAR E\nDECLARE SYMMETRIC Q(2,2)\nCOMPUTE Q=%IDENTITY(2)\n"
      "COMPUTE A=||1.0,1.0|1.0,-1.0||, C=||1.0,1.0||, B=||2.0,1.0||, A3=||1.0,1.0,1.0||\n";
  // With A 2 by 2, min(m, n) is 2, so EQU=3 is one past the limit. A3 has three columns against
  // Q's order of 2, which gives 603.
  const Case cases[] = {
      {"neither A nor Q", setup + "LQPROG X C\n", 210},
      {"A without data", setup + "LQPROG X C E B\n", 601},
      {"Q of another order than A", setup + "LQPROG X C A3 B Q\n", 603},
      {"c of the wrong length", setup + "LQPROG X ||1.0,1.0,1.0|| A B\n", 605},
      {"b of the wrong length", setup + "LQPROG X C A ||1.0||\n", 605},
      {"EQUALITIES past min(m, n)", setup + "LQPROG(EQU=3) X C A B\n", 1501},
      {"EQUALITIES negative", setup + "LQPROG(EQU=-1) X C A B\n", 1501},
      {"a negative right-hand side of a <= row", setup + "LQPROG X C A ||2.0,-1.0||\n", 1606},
      {"a negative right-hand side of a >= row", setup + "LQPROG(GE=1) X C A ||2.0,-1.0||\n", 1606},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared so that a number left by the previous case cannot satisfy this one.
    runtime::LastErrorNumber = 0;
    const auto r = Run(c.program);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(runtime::LastErrorNumber, c.number) << r.output;
  }
}

TEST_F(ProgrammingTest, NpregErrors) {
  struct Case {
    const char* what;
    const char* program;
    int number;
  };
  const std::string setup = "ALLOCATE 10\nSET X = T\nSET Y = T*T\nDECLARE SERIES[INTEGER] M\n";
  // The data end at entry 10. T+5 first passes that at entry 6, where it gives 11, and T-1 gives 0
  // at entry 1, so the two maps break opposite bounds.
  const Case cases[] = {
      {"no grid", "NPREG Y X\n", 403},
      {"no fit", "NPREG Y X / G\n", 403},
      {"a grid of one point", "NPREG(MAX=1) Y X / G F\n", 1502},
      {"an entry map past the data", "GSET M 1 10 = T+5\nNPREG(SHUFFLE=M) Y X / G F\n", 515},
      {"an entry map below the data", "GSET M 1 10 = T-1\nNPREG(SHUFFLE=M) Y X / G F\n", 515},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runtime::LastErrorNumber = 0;
    const auto r = Run(setup + c.program);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(runtime::LastErrorNumber, c.number) << r.output;
  }
  // A shuffled sample is the same sample in another order: the fits do not move.
  const auto r = Run(setup + "GSET M 1 10 = 11-T\nNPREG(MAX=3,BAN=4) Y X / G F\nCOMPUTE A=F(2)\n"
                             "NPREG(MAX=3,BAN=4,SHUFFLE=M) Y X / G F\nDISPLAY ABS(F(2)-A)<1E-12\n");
  // The map 11-T sends entry 1 to 10 and entry 10 to 1, a plain reversal. The program must finish
  // before its output means anything, hence ASSERT here.
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("1.00000"), std::string::npos) << r.output;
}

TEST_F(ProgrammingTest, PlsErrors) {
  struct Case {
    const char* what;
    const char* program;
    int number;
  };
  const std::string setup = "ALLOCATE 10\nSET X = T\nSET Y = T*T\nDECLARE SERIES[INTEGER] M\n";
  // T+3 gives 11 at entry 8, one past the data. CONSTANT and X make two regressors, so a single
  // penalty weight is too short.
  const Case cases[] = {
      {"no LAMBDA", "PLS Y\n# CONSTANT X\n", 403},
      {"an entry map past the data", "GSET M 1 10 = T+3\nPLS(LAMBDA=1,SHUFFLE=M) Y\n# CONSTANT X\n", 515},
      {"penalty weights of the wrong length", "PLS(LAMBDA=1,PW=||1.0||) Y\n# CONSTANT X\n", 605},
      {"no stored moment matrix", "PLS(LAMBDA=1,CMOM) Y\n# CONSTANT X\n", 1402},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runtime::LastErrorNumber = 0;
    const auto r = Run(setup + c.program);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(runtime::LastErrorNumber, c.number) << r.output;
  }
}

}  // namespace
}  // namespace quob::regression

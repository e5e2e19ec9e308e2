// The forecasting instructions through programs: the numbered errors, and the behaviours of
// ranges, cards, shocks, outputs and accumulation on small models with known solutions.
#include <cmath>
#include <string>

#include "estimation/estimation_state_reset.h"
#include "estimation/least_squares/regression_results.h"
#include "estimation/theil_state.h"
#include "instructions/data/tests/data_program_fixture.h"
#include "instructions/regression/linear/linreg_instruction.h"
#include "instructions/timeseries/forecast/forecast_instructions.h"
#include "interpreter/blocks/compiled_runner.h"
#include "interpreter/blocks/declarations.h"
#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/instructions/equation_handlers.h"
#include "interpreter/instructions/interpreter_handlers.h"
#include "language/language_reset.h"
#include "language/symbol_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

class ForecastTest : public datainstr::testing::DataProgramTest {
 protected:
  void SetUp() override {
    DataProgramTest::SetUp();
    interp::InstallInterpreterHandlers();
    interp::InstallBuiltinBodies();
    interp::InstallBlockInstructionHandlers();
    interp::InstallBlockCompiler();
    interp::InstallEquationHandlers();
    regression::InstallLinregHandler();
    InstallForecastHandlers();
    estimation::ResetLastRegression();
    estimation::ResetTheilState();
    estimation::InstallEstimationReset();
  }
  void TearDown() override {
    language::SetStateResetHook(nullptr);
    estimation::ResetLastRegression();
    estimation::ResetTheilState();
    DataProgramTest::TearDown();
  }
  static double Scalar(const char* name) {
    language::SymbolEntry e{};
    EXPECT_TRUE(language::FindSymbol(name, &e, 0)) << name;
    if (e.value.object == nullptr) return -999.0;
    if (e.type == language::kTypeInteger) return static_cast<double>(*static_cast<std::int64_t*>(e.value.object));
    return *static_cast<double*>(e.value.object);
  }
  // y(t) = 1 + 0.5 y(t-1) as an equation with no shocks of its own; two equations that
  // use each other's lags; Y over 1..10.
  static std::string Models() {
    return "ALL 20\nSET(FIRST=2.0) Y 1 10 = 1 + 0.5*Y{1}\nSET X 1 10 = T\n"
           "EQUATION(COEFFS=||1.0,0.5||,VARIANCE=4.0) EY Y\n# CONSTANT Y{1}\n"
           "EQUATION(COEFFS=||0.0,1.0||,VARIANCE=9.0) EX X\n# CONSTANT Y{1}\n"
           "GROUP M EY EX\n";
  }
};

TEST_F(ForecastTest, NumberedErrors) {
  struct Case {
    const char* what;
    std::string program;
    int number;
  };
  const std::string m = Models();
  const Case cases[] = {
      {"no start: no FROM, no regression, no SMPL", m + "FORECAST(MODEL=M,STEPS=3)\n", 403},
      {"no end", m + "FORECAST(MODEL=M,FROM=11)\n", 403},
      {"an end two before the start", m + "FORECAST(MODEL=M,FROM=11,TO=9)\n", 511},
      {"no equations on cards", m + "FORECAST(FROM=11,TO=12) 0\n", 1502},
      {"a card without its equation", m + "FORECAST(FROM=11,TO=12) 1\n# * YF\n", 1302},
      {"two equations of one series", m + "GROUP D EY EY\nFORECAST(MODEL=D,FROM=11,TO=12)\n", 1301},
      {"an identity before a behavioural equation",
       m + "EQUATION(IDENTITY,COEFFS=||1.0||) IX X\n# Y\nGROUP B IX EY\nSIMULATE(MODEL=B,FROM=11,TO=12)\n", 1304},
      {"a singular simultaneous block",
       m + "EQUATION(COEFFS=||1.0||) A1 Y\n# X\nEQUATION(COEFFS=||1.0||) A2 X\n# Y\nGROUP S A1 A2\n"
           "FORECAST(MODEL=S,FROM=11,TO=12)\n", 1309},
      {"a FACTOR with the wrong rows",
       m + "COMPUTE F=%IDENTITY(3)\nSIMULATE(MODEL=M,FROM=11,TO=12,FACTOR=F)\n", 1305},
      {"a VCV column beyond the FACTOR's rows",
       m + "COMPUTE F=%IDENTITY(1)\nSIMULATE(FROM=11,TO=12,FACTOR=F) 1\n# EY YS * 3\n", 1501},
      {"a VCV column beyond the covariance",
       m + "COMPUTE V=%IDENTITY(2)\nSIMULATE(FROM=11,TO=12,CV=V) 2\n# EY YS * 3\n# EX XS\n", 1501},
      {"SHO of the wrong length", m + "FORECAST(MODEL=M,FROM=11,TO=12,SHOCKS=||1.0,2.0,3.0||)\n", 605},
      {"a shock MATRIX with too few columns",
       m + "COMPUTE P=%ZEROS(2,1)\nFORECAST(MODEL=M,FROM=11,TO=12,MATRIX=P)\n", 1305},
      {"THEIL accumulation before a set-up", m + "THEIL 11\n", 1303},
      {"THEIL report before a set-up", m + "THEIL(DUM)\n", 1303},
      {"THEIL set-up without a horizon", m + "THEIL(SET,MODEL=M)\n", 403},
      {"THEIL forecasts of the wrong count",
       m + "THEIL(SET,MODEL=M,STEPS=2)\nDECLARE VECTOR[SERIES] FS(1)\nSET FS(1) = Y\nTHEIL(FOR=FS) 5\n", 1312},
      {"THEIL accumulation after a report that replaced the sums",
       m + "THEIL(SET,MODEL=M,STEPS=2)\nTHEIL 5\nTHEIL(DUM,REP,NOPRINT)\nTHEIL 6\n", 1303},
      {"UFORECAST without an equation or a regression", m + "UFORECAST(FROM=11,TO=12) F\n", 1401},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runtime::LastErrorNumber = 0;
    const auto r = Run(c.program);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(runtime::LastErrorNumber, c.number) << r.output;
  }
}

// Ranges: STEPS after FROM fixes the end whatever TO says; without FROM the start follows
// the last regression; an end one before the start runs no steps without an error.
TEST_F(ForecastTest, RangeDefaults) {
  const auto r = Run(Models() +
                     "FORECAST(MODEL=M,FROM=11,STEPS=3,TO=19)\nCOMPUTE A1=%FSTART,A2=%FEND\n"
                     "LINREG(NOPRINT) Y 2 8\n# CONSTANT Y{1}\nFORECAST(MODEL=M,STEPS=2)\nCOMPUTE B1=%FSTART,B2=%FEND\n"
                     "FORECAST(MODEL=M,FROM=11,TO=10)\nCOMPUTE C1=%FSTART,C2=%FEND\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Scalar("A1"), 11);
  EXPECT_EQ(Scalar("A2"), 13);
  EXPECT_EQ(Scalar("B1"), 9);
  EXPECT_EQ(Scalar("B2"), 10);
  EXPECT_EQ(Scalar("C2"), 10);
}

// Dynamic forecasts of the model, a card's start entry moving the output, SKI leaving the
// first entries alone, ACC giving running sums, and STATIC with ERRORS writing actual minus
// forecast (ERRORS without STATIC writes nothing).
TEST_F(ForecastTest, OutputsCardsSkipAndAccumulation) {
  const auto r = Run(Models() +
                     "SET Z 1 20 = -1.0\n"
                     "FORECAST(MODEL=M,FROM=11,TO=13,RESULTS=F)\n"
                     "COMPUTE Y10=Y(10),F11=F(1)(11),F12=F(1)(12),X12=F(2)(12)\n"
                     "FORECAST(FROM=11,TO=13) 1\n# EY Z 15\n"
                     "COMPUTE Z14=Z(14),Z15=Z(15),Z17=Z(17)\n"
                     "SET Z 1 20 = -1.0\n"
                     "FORECAST(FROM=11,TO=13,SKIP=2) 1\n# EY Z\nCOMPUTE S11=Z(11),S12=Z(12),S13=Z(13)\n"
                     "FORECAST(MODEL=M,FROM=11,TO=13,RESULTS=A,ACC=||2,0,99||)\n"
                     "COMPUTE A11=A(1)(11),A13=A(2)(13)\n"
                     "FORECAST(MODEL=M,FROM=3,TO=5,STATIC,RESULTS=S,ERRORS=E)\n"
                     "COMPUTE E3=E(1)(3),E4=E(2)(4)\n"
                     "DECLARE VECTOR[SERIES] N\n"
                     "FORECAST(MODEL=M,FROM=11,TO=12,ERRORS=N)\nCOMPUTE NSIZE=%ROWS(N)\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const double y10 = Scalar("Y10"), f11 = 1 + 0.5 * y10, f12 = 1 + 0.5 * f11, f13 = 1 + 0.5 * f12;
  EXPECT_DOUBLE_EQ(Scalar("F11"), f11);
  EXPECT_DOUBLE_EQ(Scalar("F12"), f12);
  EXPECT_DOUBLE_EQ(Scalar("X12"), f11);
  EXPECT_EQ(Scalar("Z14"), -1.0);
  EXPECT_DOUBLE_EQ(Scalar("Z15"), f11);
  EXPECT_DOUBLE_EQ(Scalar("Z17"), f13);
  EXPECT_EQ(Scalar("S11"), -1.0);
  EXPECT_EQ(Scalar("S12"), -1.0);
  EXPECT_DOUBLE_EQ(Scalar("S13"), f13);
  EXPECT_DOUBLE_EQ(Scalar("A11"), f11);  // not on the list
  EXPECT_DOUBLE_EQ(Scalar("A13"), y10 + f11 + f12);  // running sum of X's forecasts
  // Static: Y fits its own recursion exactly; X(4) = 4 against the forecast Y(3).
  EXPECT_NEAR(Scalar("E3"), 0.0, 1e-14);
  EXPECT_EQ(Scalar("NSIZE"), 0);
}

// Standard errors: without "Model CV" the first step's is sqrt(variance) of each equation;
// the second step of X adds the response to Y's first-step shock through Y{1}.
TEST_F(ForecastTest, StandardErrorsFromVariances) {
  const auto r = Run(Models() + "FORECAST(MODEL=M,FROM=11,TO=12,STDERRS=SE)\n"
                                "COMPUTE S1=SE(1)(11),S2=SE(2)(11),S3=SE(1)(12),S4=SE(2)(12)\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_DOUBLE_EQ(Scalar("S1"), 2.0);
  EXPECT_DOUBLE_EQ(Scalar("S2"), 3.0);
  EXPECT_NEAR(Scalar("S3"), std::sqrt(4.0 + 0.25 * 4.0), 1e-14);
  EXPECT_NEAR(Scalar("S4"), std::sqrt(9.0 + 4.0), 1e-14);
}

// Explicit shocks: SHO (and a card of them) at the first entry, a path MATRIX, and a FACTOR of one column that
// moves both equations in proportion.
TEST_F(ForecastTest, ExplicitShocksAndFactor) {
  const auto r = Run(Models() +
                     "FORECAST(MODEL=M,FROM=11,TO=12,RESULTS=B)\n"
                     "FORECAST(MODEL=M,FROM=11,TO=12,RESULTS=S,SHOCKS=||1.0,2.0||)\n"
                     "COMPUTE D1=S(1)(11)-B(1)(11),D2=S(2)(11)-B(2)(11),D3=S(1)(12)-B(1)(12)\n"
                     "FORECAST(MODEL=M,FROM=11,TO=12,RESULTS=SI,INPUT)\n# 1.0 2.0\n"
                     "COMPUTE I1=SI(1)(11)-S(1)(11),I2=SI(2)(12)-S(2)(12)\n"
                     "COMPUTE P=||0.0,0.0|0.0,5.0||\n"
                     "FORECAST(MODEL=M,FROM=11,TO=12,RESULTS=Q,MATRIX=P)\n"
                     "COMPUTE Q1=Q(2)(12)-B(2)(12)\n"
                     "COMPUTE F=||1.0|3.0||\nSEED 7\nSIMULATE(MODEL=M,FROM=11,TO=11,FACTOR=F,RESULTS=R)\n"
                     "COMPUTE R1=R(1)(11)-B(1)(11),R2=R(2)(11)-B(2)(11)\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_DOUBLE_EQ(Scalar("D1"), 1.0);
  EXPECT_DOUBLE_EQ(Scalar("D2"), 2.0);
  EXPECT_NEAR(Scalar("D3"), 0.5, 1e-14);
  EXPECT_EQ(Scalar("I1"), 0.0);  // a card of first-entry shocks acts as SHOCKS
  EXPECT_EQ(Scalar("I2"), 0.0);
  EXPECT_NEAR(Scalar("Q1"), 5.0, 1e-14);
  EXPECT_NEAR(Scalar("R2"), 3.0 * Scalar("R1"), 1e-12);
  EXPECT_NE(Scalar("R1"), 0.0);
}

// UFORECAST with BOOTSTRAP draws only residuals of the fit; the same seed gives the same run.
TEST_F(ForecastTest, BootstrapDrawsResiduals) {
  const auto r = Run("ALL 20\nSET X 1 20 = T\nSET Y 1 10 = 2*X + %IF(T>5,1,-1)\n"
                     "LINREG(NOPRINT,DEFINE=E) Y 1 10\n# CONSTANT X\n"
                     "SEED 5\nUFORECAST(EQUATION=E,FROM=11,TO=14,BOOTSTRAP) U1\n"
                     "SEED 5\nUFORECAST(EQUATION=E,FROM=11,TO=14,BOOTSTRAP) U2\n"
                     "UFORECAST(EQUATION=E,FROM=11,TO=14) U0\n"
                     "COMPUTE D=ABS(U1(13)-U2(13))\n"
                     "COMPUTE G=U1(13)-U0(13),BEST=1.0E10\n"
                     "DO I=1,10\nCOMPUTE BEST=%MIN(BEST,ABS(G-%EQNRESID(E,I)))\nEND DO I\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Scalar("D"), 0.0);
  // Without lagged dependent terms the difference at 13 is that entry's draw: a residual.
  EXPECT_LT(Scalar("BEST"), 1e-12);
  EXPECT_NE(Scalar("G"), 0.0);
}

// UFORECAST: with STATIC and no range the fit range of the residuals; STDERRS of an equation
// without lags stays at sqrt(variance); ERRORS beyond the data are missing.
TEST_F(ForecastTest, SingleEquationRangesAndErrors) {
  const auto r = Run("ALL 20\nSET X 1 20 = T\nSET Y 1 12 = 2*X + %IF(T>5,1,-1)\n"
                     "LINREG(NOPRINT,DEFINE=E) Y 3 10\n# CONSTANT X\n"
                     "UFORECAST(EQUATION=E,STATIC) U\nCOMPUTE A=%FSTART,B=%FEND\n"
                     "UFORECAST(EQUATION=E,FROM=11,TO=14,STDERRS=S,ERRORS=R) V\n"
                     "COMPUTE S11=S(11),S14=S(14),R12=R(12),R13=R(13),V13=V(13),SEESQ=%SEESQ\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Scalar("A"), 3);
  EXPECT_EQ(Scalar("B"), 10);
  EXPECT_NEAR(Scalar("S11"), std::sqrt(Scalar("SEESQ")), 1e-14);
  EXPECT_NEAR(Scalar("S14"), std::sqrt(Scalar("SEESQ")), 1e-14);
  EXPECT_TRUE(runtime::IsValidValue(Scalar("R12")));
  EXPECT_FALSE(runtime::IsValidValue(Scalar("R13")));
  EXPECT_TRUE(runtime::IsValidValue(Scalar("V13")));
}

// THEIL from a card of equations: a horizon longer than the data leaves its last step with
// no count, and a step whose no-change errors sum to 0 has no Theil U.
TEST_F(ForecastTest, TheilFromCardAndEmptySteps) {
  const auto r = Run("ALL 12\nSET Y 1 10 = 5.0\n"
                     "EQUATION(COEFFS=||1.0,0.5||) EY Y\n# CONSTANT Y{1}\n"
                     "THEIL(SET,STEPS=3)\n# EY\nTHEIL 9\nTHEIL(DUM,NOPRINT)\n"
                     "COMPUTE S=%THEIL(1)\nCOMPUTE N1=S(5,1),N2=S(5,2),N3=S(5,3),E1=S(1,1),Z1=S(4,1)\n"
                     "THEIL(DUM,REP,NOPRINT)\nCOMPUTE S=%THEIL(1)\nCOMPUTE M1=S(1,1),U1=S(4,1)\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Scalar("N1"), 1);
  EXPECT_EQ(Scalar("N2"), 1);
  EXPECT_EQ(Scalar("N3"), 0);
  // Forecast of Y(9) from Y(8) = 5: 3.5, error 1.5; the no-change error is 0.
  EXPECT_DOUBLE_EQ(Scalar("E1"), 1.5);
  EXPECT_EQ(Scalar("Z1"), 0.0);
  EXPECT_DOUBLE_EQ(Scalar("M1"), 1.5);
  EXPECT_FALSE(runtime::IsValidValue(Scalar("U1")));
}

// Gauss-Seidel warnings: a missing value names the series and entry once; too few
// iterations give warning 1308 and "%CONVERGED" 0.
TEST_F(ForecastTest, GaussSeidelWarnings) {
  const auto r = Run("ALL 12\nSET G 1 12 = 10\nSET Y 1 10 = 40\nSET C 1 10 = 30\n"
                     "FRML CF C = 5 + 0.9*EXP(LOG(Y))\nFRML YF Y = C + G\nGROUP M CF YF\n"
                     "FORECAST(MODEL=M,FROM=9,TO=10,ITERS=3,RESULTS=F)\nCOMPUTE K1=%CONVERGED\n"
                     "SET G 11 11 = %NA\nFORECAST(MODEL=M,FROM=11,TO=11,RESULTS=F)\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Scalar("K1"), 0);
  EXPECT_NE(r.output.find("No convergence in 3 iterations"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Series Y is missing at"), std::string::npos) << r.output;
}

// PAT: a card of fewer path series than behavioural equations leaves the rest unshocked.
TEST_F(ForecastTest, ShockPathsFromACard) {
  const auto r = Run(Models() + "SET P 11 12 = 1.0\n"
                                "FORECAST(MODEL=M,FROM=11,TO=12,RESULTS=B)\n"
                                "FORECAST(MODEL=M,FROM=11,TO=12,RESULTS=Q,PATHS)\n# P\n"
                                "COMPUTE D1=Q(1)(12)-B(1)(12),D2=Q(2)(11)-B(2)(11),D3=Q(2)(12)-B(2)(12)\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NEAR(Scalar("D1"), 1.5, 1e-14);  // 1 at 12 plus 0.5 times 1 at 11
  EXPECT_EQ(Scalar("D2"), 0.0);
  EXPECT_NEAR(Scalar("D3"), 1.0, 1e-14);  // X reads Y{1}
}

}  // namespace
}  // namespace quob::timeseries

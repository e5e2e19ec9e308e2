// A stop request ends DSGE's steady-state iterations: the application's yield, called
// once per Newton step, raises error 1 and the instruction ends there.
#include <gtest/gtest.h>

#include "instructions/data/tests/data_program_fixture.h"
#include "instructions/timeseries/timeseries_handlers.h"
#include "interpreter/blocks/compiled_runner.h"
#include "interpreter/blocks/declarations.h"
#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/instructions/equation_handlers.h"
#include "interpreter/instructions/interpreter_handlers.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"

namespace quob::timeseries {
namespace {

class DsgeStopTest : public datainstr::testing::DataProgramTest {
 protected:
  void SetUp() override {
    DataProgramTest::SetUp();
    interp::InstallInterpreterHandlers();
    interp::InstallBuiltinBodies();
    interp::InstallBlockInstructionHandlers();
    interp::InstallBlockCompiler();
    interp::InstallEquationHandlers();
    InstallTimeSeriesHandlers();
  }
};

int g_immediate_yields = 0;

TEST_F(DsgeStopTest, AStopRequestEndsTheSteadyStateIterations) {
  runtime::ApplicationHooks& hooks = runtime::GetApplicationHooks();
  const auto previous = hooks.pump_messages;
  g_immediate_yields = 0;
  // The stop is asked for at the fifth immediate yield; x = x^2 + 1 has no steady state,
  // so the iterations would otherwise run to their limit.
  hooks.pump_messages = [](int immediate) {
    if (immediate != 0 && ++g_immediate_yields == 5) runtime::ReportError(1);
  };
  runtime::LastErrorNumber = 0;
  const auto r = Run(
      "declare series x\nfrml fx x = x{1}*x{1} + 1\ngroup nosol fx\n"
      "dsge(model=nosol, expand=linear, iterations=100000000) x\ndisplay \"not reached\"\n");
  hooks.pump_messages = previous;
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(runtime::LastErrorNumber, 1) << r.output;
  EXPECT_GE(g_immediate_yields, 5);
  EXPECT_EQ(r.output.find("not reached"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace quob::timeseries

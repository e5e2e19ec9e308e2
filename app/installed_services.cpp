// The one place where start-up hands the interpreter the services of the layers above it.
#include "app/installed_services.h"

#include "app/equation_services.h"
#include "app/outside_command_instruction.h"
#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/blocks/compiled_runner.h"
#include "interpreter/instructions/equation_handlers.h"
#include "interpreter/instructions/interpreter_handlers.h"
#include "estimation/estimation_state_reset.h"
#include "estimation/last_regression_builtins.h"
#include "estimation/nonlin_instruction.h"
#include "estimation/regressor_builtins.h"
#include "estimation/regressor_labels.h"
#include "instructions/data/data_handlers.h"
#include "instructions/regression/hypothesis_instructions.h"
#include "instructions/regression/linreg_instruction.h"
#include "instructions/regression/maximize_instruction.h"
#include "instructions/regression/nlls_instruction.h"
#include "instructions/regression/ar1_instruction.h"
#include "instructions/regression/iterate_instruction.h"
#include "instructions/regression/nlsystem_instruction.h"
#include "instructions/regression/moment_instructions.h"
#include "instructions/transform/transform_handlers.h"
#include "language/equation_tables.h"
#include "language/spreadreport.h"

namespace quob::app {

void InstallServices() {
  interp::InstallBuiltinBodies();
  language::InstallEquationValueHooks();
  language::InstallReportValueHooks();
  interp::InstallEquationHandlers();
  interp::InstallInterpreterHandlers();
  interp::InstallBlockCompiler();
  transform::InstallTransformHandlers();
  datainstr::InstallDataHandlers();
  estimation::InstallRegressorBuiltins();
  estimation::InstallLastRegressionBuiltins();
  estimation::InstallEstimationReset();
  estimation::InstallRegressorLabelSource();
  estimation::InstallOptimizationHandlers();
  regression::InstallLinregHandler();
  regression::InstallMaximizeHandler();
  regression::InstallNllsHandler();
  regression::InstallAR1Handler();
  regression::InstallIterateHandler();
  regression::InstallNlsystemHandler();
  regression::InstallMomentHandlers();
  regression::InstallHypothesisHandlers();
  InstallOutsideCommandInstruction();
  InstallEquationServices();
}

}  // namespace quob::app

// The one place where start-up hands the interpreter the services of the layers above it.
#include "app/installed_services.h"

#include "interpreter/builtin_dispatch.h"
#include "interpreter/equation_handlers.h"
#include "instructions/data/data_handlers.h"
#include "instructions/transform/transform_handlers.h"
#include "language/equation_tables.h"
#include "language/spreadreport.h"

namespace quob::app {

void InstallServices() {
  interp::InstallBuiltinBodies();
  language::InstallEquationValueHooks();
  language::InstallReportValueHooks();
  interp::InstallEquationHandlers();
  transform::InstallTransformHandlers();
  datainstr::InstallDataHandlers();
}

}  // namespace quob::app

// The start-up registration of every family of built-in and operator bodies.
#include "interpreter/builtins/builtin_dispatch.h"

#include "interpreter/machine/builtin_frame.h"
#include "interpreter/expression/builtin_table.h"
#include "interpreter/builtins/equation_instructions.h"
#include "interpreter/builtins/expression_bodies.h"
#include "interpreter/builtins/machine_scalar_bodies.h"
#include "interpreter/builtins/matrix_bodies.h"
#include "interpreter/machine/parmset_parameters.h"
#include "interpreter/builtins/value_query_bodies.h"

namespace quob::interp {
namespace {

// Families of bodies linked into the program: each registers its keys.
using Installer = void (*)();
constexpr Installer kInstallers[] = {
    InstallMachineScalarBodies,
    InstallExpressionBodies,
    InstallMatrixBodies,
    InstallEquationModelBodies,
    InstallValueQueryBodies,
    InstallParmsetBodies,
};

}  // namespace

void InstallBuiltinBodies() {
  if (BuiltinBodiesInstalled()) return;
  MarkBuiltinBodiesInstalled();
  for (Installer install : kInstallers) install();
  MarkStartUpBodies();
}

}  // namespace quob::interp

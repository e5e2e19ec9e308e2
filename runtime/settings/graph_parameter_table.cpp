// The one copy of the current graph parameters.
#include "runtime/settings/graph_parameter_table.h"

namespace quob::runtime {

GraphParameters& GraphParameterTable() {
  static GraphParameters table = kGraphParameterStart;
  return table;
}

void ResetGraphParameters() { GraphParameterTable() = kGraphParameterStart; }

}  // namespace quob::runtime

// The interpreter's developer switches.
#include "interpreter/reader/debug_switches.h"

namespace quob::interp {

DebugSwitches& GetDebugSwitches() {
  static DebugSwitches switches;
  return switches;
}

void SetExecutionTrace(bool on) {
  DebugSwitches& switches = GetDebugSwitches();
  switches.execution_trace = on;
  // Switching the trace on while it is already on restarts the clock; switching it off leaves the
  // old start time in place.
  if (on) switches.trace_start = std::chrono::steady_clock::now();
}

void ResetDebugSwitches() { GetDebugSwitches() = DebugSwitches{}; }

}  // namespace quob::interp

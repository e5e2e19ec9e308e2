// The batch entry: resets the interpreter and runs the program read from INPUT.
#include "interpreter/session/interpreter_entry.h"

#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/run_loop.h"
#include "interpreter/reader/source_stack.h"
#include "interpreter/session/statement.h"
#include "runtime/text/formatter.h"
#include "runtime/units/standard_units.h"

namespace quob::interp {

// Carries one run of INPUT from an empty source stack to an exit status. An error the loop deals
// with itself arrives through ended_on_error, while an int thrown out of the setup or the loop is
// caught here; both give 1. The last output line is flushed either way.
int RunInterpreterOnInput() {
  InstallInterpreterHooks();
  SourceStack& stack = GetSourceStack();
  InterpreterState& state = GetInterpreterState();
  int status = 0;
  try {
    stack.Clear();
    ResetInterpreter(false);
    state.ended_on_error = false;
    runtime::UNIT* input = runtime::FindUnit(runtime::GetUnitTable(), "INPUT", runtime::kFindOrCreate);
    stack.PushUnit(input, kSourceTopLevel | kSourceEcho);
    InterpreterLoop();
    status = state.ended_on_error ? 1 : 0;
  } catch (int) {
    status = 1;
  }
  runtime::FlushOutputLine();
  stack.Clear();
  return status;
}

}  // namespace quob::interp

/*
 * Ties INPUT and OUTPUT to the keyboard and screen units, resets the interpreter, pushes INPUT as
 * the top-level source and runs the loop, then clears the stack and the interactive flag once the
 * loop returns.
 */
#include "app/interactive_loop.h"

#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/run_loop.h"
#include "interpreter/reader/source_stack.h"
#include "interpreter/session/statement.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"
#include "runtime/units/window_device.h"

namespace quob::app {

void InteractiveInterpreterLoop() {
  runtime::UnitTable* table = runtime::GetUnitTable();
  runtime::AliasUnit(table, "INPUT", "KEYBOARD", true);
  runtime::AliasUnit(table, "OUTPUT", "SCREEN", true);
  runtime::SetupStandardUnits(table, true);
  interp::InstallInterpreterHooks();
  interp::SourceStack& stack = interp::GetSourceStack();
  stack.Clear();
  interp::ResetInterpreter(false);
  // Pushed after the stack is cleared, since a clear that came later would drop the loop's source.
  stack.PushUnit(runtime::FindUnit(table, "INPUT", runtime::kFindOrCreate), interp::kSourceTopLevel);
  // Only now may the windows touch the units and symbols: the set-up above is done.
  runtime::GetRunState().interactive = true;
  interp::InterpreterLoop();
  stack.Clear();
  runtime::GetRunState().interactive = false;
}

}  // namespace quob::app

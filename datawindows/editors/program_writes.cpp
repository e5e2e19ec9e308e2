/*
 * A run counts as writing only while its pause count is zero or less; one pause ends that.
 */
#include "datawindows/editors/program_writes.h"

#include "interpreter/reader/interpreter_state.h"
#include "runtime/units/window_device.h"

namespace quob::datawindows {

bool ProgramWritesSymbols() {
  return runtime::GetRunState().running.load() && interp::GetInterpreterState().pause_count.load() <= 0;
}

}  // namespace quob::datawindows

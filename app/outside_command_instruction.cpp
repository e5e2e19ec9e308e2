// The OS instruction: the command is the program's own text, so running it is the job;
// it is split into words and started directly, never handed to a shell.
#include "app/outside_command_instruction.h"

#include <cerrno>

#include "app/outside_command.h"
#include "interpreter/dispatcher_instructions.h"
#include "interpreter/interpreter_state.h"
#include "interpreter/parameter_reader.h"
#include "language/predefined_types.h"
#include "runtime/formatter.h"

namespace quob::app {
namespace {

// Options of OS, in the order of its option list (CAP is accepted and not read).
enum OsOption { kOsCapture = 0, kOsWait = 1, kOsFolder = 2 };

const char* CommandText() {
  const interp::ParameterRecord& record = interp::CurrentParameters().Record(1);
  if (record.type != language::kTypeString || record.Object() == nullptr) return "";
  return static_cast<const char*>(record.Object());
}

const char* FolderText() {
  const interp::OptionRecord& option = interp::CurrentOptions()[kOsFolder];
  return option.given != 0 && option.value != 0 ? reinterpret_cast<const char*>(option.value) : nullptr;
}

}  // namespace

void InstrOSBody() {
  const char* command = CommandText();
  const bool wait = interp::CurrentOptions()[kOsWait].value != 0;
  errno = 0;
  if (!RunExternalCommand(command, FolderText(), wait))
    runtime::FormatOutput("###CreateProcess on %s failed (%d).\n", command, errno);
}

void InstallOutsideCommandInstruction() {
  interp::GetDispatcherInstructionHooks().outside_command = &InstrOSBody;
}

}  // namespace quob::app

// The dispatcher: one handler per instruction number, the interpreter's own built in.
#include "interpreter/reader/dispatcher.h"

#include <array>

#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/source_stack.h"
#include "interpreter/reader/run_loop.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"

namespace quob::interp {
namespace {

constexpr int kNotAvailable = 308;
constexpr int kResetInstruction = 41;
constexpr int kSourceInstruction = 69;
constexpr int kViewInstruction = 94;

void InstrEND() {
  // The reset itself is a step supplied from outside through GetTopLevelSteps, so it must be set
  // before this instruction runs.
  if (GetTopLevelSteps().reset_interpreter == nullptr) runtime::ProgramBug(__FILE__, __LINE__);
  GetTopLevelSteps().reset_interpreter(true);
}
// The handler does nothing, but having it in the table keeps instruction 94 from being reported as
// error 308.
void InstrVIE() {}

struct OwnHandler {
  int number;
  InstructionHandler handler;
};

// The instructions the interpreter carries out itself.
constexpr OwnHandler kOwnHandlers[] = {
    {kResetInstruction, &InstrEND},
    {kSourceInstruction, &InstrSOU},
    {kViewInstruction, &InstrVIE},
};

// The table has one extra element so that instruction numbers index it directly. It is filled with
// the interpreter's own handlers on first use, so a later registration adds to them or replaces
// them.
std::array<InstructionHandler, kInstructionCount + 1>& Handlers() {
  static std::array<InstructionHandler, kInstructionCount + 1> handlers = [] {
    std::array<InstructionHandler, kInstructionCount + 1> table{};
    for (const OwnHandler& own : kOwnHandlers) table[static_cast<std::size_t>(own.number)] = own.handler;
    return table;
  }();
  return handlers;
}

bool Dispatchable(int number) { return number >= kFirstDispatchedRow && number <= kInstructionCount; }

// The counts are kept apart from the handlers, and ResetInstructionHandlers leaves them as they
// are.
std::array<std::int64_t, kInstructionCount + 1>& ExecutionCounts() {
  static std::array<std::int64_t, kInstructionCount + 1> counts{};
  return counts;
}

}  // namespace

void DispatchInstruction() {
  runtime::PumpMessages(0);
  const CurrentInstructionState& current = CurrentInstruction();
  // Block keywords need their own test before the range check, because their numbers lie below the
  // dispatched rows and would otherwise be passed over silently.
  if (IsBlockKeyword(current.number)) runtime::ReportError(kNotAvailable, current.key);
  // Number 0, left by a failed lookup, ends here without an error.
  if (!Dispatchable(current.number)) return;
  const InstructionHandler handler = Handlers()[static_cast<std::size_t>(current.number)];
  if (handler == nullptr) runtime::ReportError(kNotAvailable, current.key);
  // Counting comes before the call, so a run that leaves through an error is still counted, and a
  // handler that changes the current instruction can't shift the count to another number.
  ++ExecutionCounts()[static_cast<std::size_t>(current.number)];
  handler();
}

std::int64_t InstructionExecutions(int number) {
  return number >= 1 && number <= kInstructionCount ? ExecutionCounts()[static_cast<std::size_t>(number)] : 0;
}

void RegisterInstructionHandler(int number, InstructionHandler handler) {
  // Only dispatched rows can be given a handler; a number outside them is treated as a programming
  // error, not a user error.
  if (!Dispatchable(number)) runtime::ProgramBug(__FILE__, __LINE__);
  Handlers()[static_cast<std::size_t>(number)] = handler;
}

InstructionHandler FindInstructionHandler(int number) {
  // Null covers both a number out of range and a valid one with no handler, so callers can't tell
  // the two apart.
  return Dispatchable(number) ? Handlers()[static_cast<std::size_t>(number)] : nullptr;
}

void ResetInstructionHandlers() {
  auto& table = Handlers();
  table.fill(nullptr);
  for (const OwnHandler& own : kOwnHandlers) table[static_cast<std::size_t>(own.number)] = own.handler;
}

}  // namespace quob::interp

// The run loop, the execution reset and the end of a program.
#include "interpreter/reader/run_loop.h"

#include <chrono>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <thread>

#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/source_stack.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/cleanup_handlers.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/progress_hooks.h"
#include "runtime/memory/refused_allocation.h"
#include "runtime/text/text_source.h"
#include "runtime/thread_manager.h"
#include "runtime/units/window_device.h"

namespace quob::interp {
namespace {

constexpr int kModeCompiling = 2;
constexpr int kBlocksUnavailable = 308;
constexpr auto kPausePoll = std::chrono::milliseconds(500);

void BlocksUnavailable(const char* what) {
  GetInterpreterState().mode = kModeTopLevel;
  runtime::ReportError(kBlocksUnavailable, what);
}

// One step of work by mode, or a wait while the program is paused.
void Step() {
  InterpreterState& state = GetInterpreterState();
  if (state.pause_count > 0) {
    if (runtime::GetRunState().uses_worker_thread) {
      std::this_thread::sleep_for(kPausePoll);
      return;
    }
    // Without a worker thread nothing can end the pause: the paused source is given up.
    if (state.pause_count > 0) GetSourceStack().Pop();
    state.pause_count = 0;
    return;
  }
  const BlockCompilerSteps& steps = GetBlockCompilerSteps();
  switch (state.mode) {
    case kModeTopLevel:
      if (GetTopLevelSteps().execute_statement == nullptr) BlocksUnavailable("the statement step");
      GetTopLevelSteps().execute_statement();
      break;
    case kModeRunning:
      if (steps.run_compiled == nullptr) BlocksUnavailable("compiled code");
      steps.run_compiled();
      break;
    case kModeCompiling:
      if (steps.compile_statement == nullptr) BlocksUnavailable("the block compiler");
      steps.compile_statement();
      break;
    default: break;
  }
}

// Brings the interpreter back to the top level after a caught error.
void Recover(int stack_top) {
  InterpreterState& state = GetInterpreterState();
  runtime::EThreadManager::ClearCancel();
  EvalStackSetTop(stack_top);
  runtime::GetRunState().running = false;
  ResetExecution();
  // A block being compiled is discarded whole.
  if (state.mode == kModeCompiling) {
    state.discard = true;
    if (GetBlockCompilerSteps().discard != nullptr) GetBlockCompilerSteps().discard();
  }
  state.mode = kModeTopLevel;
  state.ended_on_error = true;
  if (!state.quit) {
    if (EUnitSource* current = GetSourceStack().Current()) {
      current->SkipLine(true);
      current->UngetChar('\n');
    }
  }
  if (!runtime::GetRunState().interactive) state.quit = true;
}

// An allocation of the standard library that failed is error 1504, as a failed request of
// the memory manager is; its size is known when the program's operator new recorded it.
// A container asked for more than it can ever hold reports its largest size.
void ReportRefusedAllocation(bool beyond_limit) {
  std::size_t& bytes = runtime::RefusedAllocationBytes();
  const double asked = beyond_limit ? static_cast<double>(PTRDIFF_MAX) : static_cast<double>(bytes);
  bytes = 0;
  try {
    runtime::ReportError(runtime::kMemoryErrorNumber, asked);
  } catch (int) {
  }
}

}  // namespace

void InterpreterLoop() {
  InterpreterState& state = GetInterpreterState();
  state.mode = kModeTopLevel;
  state.quit = false;
  const int stack_top = EvalStackTop();
  runtime::EThreadManager::ClearCancel();
  for (;;) {
    runtime::ClearCleanupHandlers();
    while (!state.quit) {
      try {
        Step();
      } catch (int) {
        Recover(stack_top);
        break;
      } catch (const std::bad_alloc&) {
        ReportRefusedAllocation(false);
        Recover(stack_top);
        break;
      } catch (const std::length_error&) {
        ReportRefusedAllocation(true);
        Recover(stack_top);
        break;
      }
    }
    if (state.quit) return;
  }
}

void ResetExecution() {
  InterpreterState& state = GetInterpreterState();
  state.progress_suppressed = false;
  GetMachineState().panel_confined = false;
  runtime::GetInterpreterWindowGlobals().input_reset = true;
  runtime::ProgressEnd();
  state.stop = true;
  if (GetBlockCompilerSteps().pop_compiled != nullptr) GetBlockCompilerSteps().pop_compiled();
  GetSourceStack().PopToTop();
}

int QuitProgram() {
  InterpreterState& state = GetInterpreterState();
  if (!runtime::GetRunState().interactive) state.quit = true;
  state.mode = kModeTopLevel;
  return 1;
}

BlockCompilerSteps& GetBlockCompilerSteps() {
  static BlockCompilerSteps steps;
  return steps;
}

TopLevelSteps& GetTopLevelSteps() {
  static TopLevelSteps steps;
  return steps;
}

}  // namespace quob::interp

namespace quob::interp {

void InstallInterpreterHooks() {
  runtime::InterpreterHooks& hooks = runtime::GetInterpreterHooks();
  hooks.print_error_context = &PrintErrorContext;
  hooks.print_error_trace = &PrintErrorTrace;
  hooks.reset_execution = &ResetExecution;
  runtime::SetParseMarkerQuery(&ParseMarkerWanted);
}

}  // namespace quob::interp

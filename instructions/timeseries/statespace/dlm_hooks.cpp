// The user FUNCTIONs of DLM's hook options.
#include "instructions/timeseries/statespace/dlm_hooks.h"

#include "estimation/user_function_option.h"
#include "instructions/timeseries/statespace/dlm_option_source.h"
#include "instructions/timeseries/statespace/dlm_options.h"
#include "instructions/timeseries/statespace/kalman_linear_algebra.h"
#include "interpreter/machine/builtin_frame.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"

namespace quob::timeseries {

bool DlmHooks::Any() const {
  for (const auto* f : functions)
    if (f != nullptr) return true;
  return false;
}

void ReadDlmHooks(DlmHooks& hooks, std::int64_t n) {
  // The four slots are filled first because Any tests them; an option that was left out leaves a
  // null slot.
  hooks.functions[kHookPre] = estimation::UserFunctionOption(dlm::kFpr, "FPRE");
  hooks.functions[kHookMid] = estimation::UserFunctionOption(dlm::kFmi, "FMID");
  hooks.functions[kHookPost] = estimation::UserFunctionOption(dlm::kFpo, "FPOST");
  hooks.functions[kHookSmoothed] = estimation::UserFunctionOption(dlm::kFsp, "FSPOST");
  // With no FUNCTION given, n and the argument arrays keep their defaults, and InstrDLM installs
  // no hook that could use them.
  if (!hooks.Any()) return;
  hooks.n = n;
  hooks.vector = language::MATRIX::CreateOfType(language::kTypeVectorReal);
  hooks.symmetric = language::MATRIX::CreateOfType(language::kTypeSymReal);
  // One triangle with its diagonal: n = 3 takes 6 doubles.
  hooks.packed.assign(static_cast<std::size_t>(n * (n + 1) / 2), 0.0);
}

void DLMHook(int point, double* state, double* variance, void* data) {
  auto& h = *static_cast<DlmHooks*>(data);
  interp::UserFunctionCode* code = h.functions[static_cast<std::size_t>(point)];
  if (code == nullptr) return;
  // Attached anew at each call, because the engine passes the state's address each time; what the
  // FUNCTION stores in the vector lands directly in the state.
  language::MATRIX::Attach(h.vector, h.n, 1, state);
  interp::EvalSlot args[2]{};
  args[0].type = language::kTypeVectorReal;
  args[0].address = h.vector;
  int count = 1;
  // FPRE and FMID get the state alone, even when the engine hands over a variance.
  const bool with_variance = variance != nullptr && (point == kHookPost || point == kHookSmoothed);
  if (with_variance) {
    // The variance goes to the FUNCTION as a packed copy, so Pack must come before the call and
    // Unpack after it. Without the Unpack, changes the FUNCTION makes to the variance would never
    // reach the engine.
    kalman_la::Pack(variance, h.packed.data(), h.n);
    language::MATRIX::Attach(h.symmetric, h.n, h.n, h.packed.data());
    args[1].type = language::kTypeSymReal;
    args[1].address = h.symmetric;
    count = 2;
  }
  interp::CallUserFunction(code, count, args);
  if (with_variance) kalman_la::Unpack(h.packed.data(), variance, h.n);
}

}  // namespace quob::timeseries

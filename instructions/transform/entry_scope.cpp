// Saving and restoring the entry variable and the panel rule around an instruction.
#include "instructions/transform/entry_scope.h"

#include "interpreter/machine/expression_machine.h"
#include "language/reserved_variables.h"
#include "runtime/errors/cleanup_handlers.h"

namespace quob::transform {
namespace {

// The series layer asks this while a formula runs: the entry T when the panel rule is on.
bool PanelEntry(std::int64_t* entry) {
  if (!interp::GetMachineState().panel_confined) return false;
  *entry = interp::CurrentEntry();
  return true;
}

}  // namespace

EntryScope::EntryScope(bool panel)
    : saved_{interp::CurrentEntry(), language::GetInterpreterCells().current_entry,
             interp::GetMachineState().panel_confined, language::GetLanguageHooks().formula_entry},
      handler_depth_(runtime::CleanupHandlerCount()) {
  runtime::PushCleanupHandler(&Restore, &saved_);
  interp::GetMachineState().panel_confined = panel;
  language::GetLanguageHooks().formula_entry = &PanelEntry;
}

EntryScope::~EntryScope() {
  runtime::TruncateCleanupHandlers(handler_depth_);
  Restore(&saved_);
}

void EntryScope::Set(std::int64_t entry) {
  interp::CurrentEntry() = entry;
  language::GetInterpreterCells().current_entry = entry;
}

void EntryScope::Restore(void* saved) {
  const auto* s = static_cast<const Saved*>(saved);
  interp::CurrentEntry() = s->machine_entry;
  language::GetInterpreterCells().current_entry = s->cell_entry;
  interp::GetMachineState().panel_confined = s->panel;
  language::GetLanguageHooks().formula_entry = s->formula_entry;
}

}  // namespace quob::transform

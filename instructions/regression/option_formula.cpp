// Formula options evaluated at the current entry.
#include "instructions/regression/option_formula.h"

#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/reader/interpreter_state.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"

namespace quob::regression {

// Adopts the compiled code of an option that was given, is nonzero and is not of integer type, and
// writes the mode word into that code; otherwise the formula stays absent. Evaluate later runs the
// same code.
OptionFormula::OptionFormula(int k) {
  const interp::OptionRecord& o = interp::CurrentOptions()[k];
  if (o.given != 0 && o.value != 0 && o.type_id != language::kTypeInteger) {
    code_ = reinterpret_cast<std::int64_t*>(o.value);
    code_[interp::kCodeWordMode] = interp::kModeOwnTempLevel;
  }
}

bool OptionFormula::Evaluate(double* value) const {
  // The cell must be set before the run, since the formula is evaluated at that entry.
  interp::CurrentEntry() = language::GetInterpreterCells().current_entry;
  std::int64_t type = 0;
  interp::EvalExpr(&type, code_);
  const interp::EvalSlot* slot = interp::ResultSlot();
  if (type == language::kTypeReal) *value = slot->real;
  else if (type == language::kTypeInteger) *value = static_cast<double>(slot->integer);
  else return false;
  return true;
}

}  // namespace quob::regression

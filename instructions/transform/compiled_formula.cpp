// Evaluation of compiled formulas at the current entry.
#include "instructions/transform/compiled_formula.h"

#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "runtime/missing_value.h"

namespace quob::transform {

CompiledFormula::CompiledFormula(std::int64_t* code) : code_(code) {
  // Each evaluation gets its own temporary level, so entry loops do not pile up memory.
  if (code_ != nullptr) code_[interp::kCodeWordMode] = interp::kModeOwnTempLevel;
}

std::int64_t CompiledFormula::Execute() const {
  // Range helpers of the data model move only the variable T; the machine reads its own cell.
  interp::CurrentEntry() = language::GetInterpreterCells().current_entry;
  std::int64_t type = 0;
  interp::EvalExpr(&type, code_);
  return type;
}

bool CompiledFormula::Evaluate(double* value) const {
  if (code_ == nullptr) return false;
  const std::int64_t type = Execute();
  const interp::EvalSlot* slot = interp::ResultSlot();
  if (type == language::kTypeReal) *value = slot->real;
  else if (type == language::kTypeInteger) *value = static_cast<double>(slot->integer);
  else if (type == language::kTypeComplex) *value = slot->complex.re;
  else return false;
  return true;
}

bool CompiledFormula::EvaluateComplex(double* re, double* im) const {
  if (code_ == nullptr) return false;
  const std::int64_t type = Execute();
  const interp::EvalSlot* slot = interp::ResultSlot();
  *im = 0.0;
  if (type == language::kTypeComplex) {
    *re = slot->complex.re;
    *im = slot->complex.im;
  } else if (type == language::kTypeReal) {
    *re = slot->real;
  } else if (type == language::kTypeInteger) {
    *re = static_cast<double>(slot->integer);
  } else {
    *re = *im = runtime::MissingValue();
    return false;
  }
  return true;
}

void CompiledFormula::Run() const {
  if (code_ != nullptr) Execute();
}

}  // namespace quob::transform

// Formula values and gradients through the derivative machine.
#include "instructions/timeseries/dsge/dsge_evaluation.h"

#include <algorithm>

#include "instructions/timeseries/dsge/dsge_element_hooks.h"
#include "interpreter/machine/derivative_machine.h"
#include "interpreter/machine/expression_machine.h"
#include "language/predefined_types.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {

// The evaluator lends its own storage to the derivative machine as gradient rows, remembering the
// rows in force before and putting them back when destroyed, so nested evaluators must end in
// reverse order. The scope classes undo hooks and the current entry in the same way, through their
// destructors.
FormulaEvaluator::FormulaEvaluator(const void* const* parameters, std::int64_t count)
    : parameters_(parameters),
      count_(count),
      storage_(static_cast<std::size_t>(interp::kGradientRowCount * std::max<std::int64_t>(count, 1)), 0.0) {
  interp::DerivativeRows& rows = interp::GetDerivativeRows();
  previous_storage_ = rows.storage;
  previous_length_ = rows.length;
  interp::SetDerivativeRows(storage_.data(), count_);
}

FormulaEvaluator::~FormulaEvaluator() { interp::SetDerivativeRows(previous_storage_, previous_length_); }

double FormulaEvaluator::Evaluate(std::int64_t* code) {
  // Set again at each call, since another evaluator may have pointed the machine at its own rows
  // in between.
  interp::SetDerivativeRows(storage_.data(), count_);
  std::int64_t type = 0;
  interp::EvalExprDerivs(&type, code, parameters_, count_);
  const interp::EvalSlot* slot = interp::ResultSlot();
  if (slot == nullptr) return runtime::MissingValue();
  // The type written by the machine tells which member of the slot holds the result; an integer is
  // widened to a double.
  if (type == language::kTypeReal) return slot->real;
  if (type == language::kTypeInteger) return static_cast<double>(slot->integer);
  return runtime::MissingValue();
}

HookScope::~HookScope() { RemoveDsgeHooks(); }

EntryScope::EntryScope(std::int64_t entry) : saved_(interp::CurrentEntry()) { interp::CurrentEntry() = entry; }

EntryScope::~EntryScope() { interp::CurrentEntry() = saved_; }

}  // namespace quob::timeseries

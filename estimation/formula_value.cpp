/*
 * Runs compiled expression code on the interpreter's machine and turns the result slot into a
 * double. Both entry points share one conversion, which accepts REAL and INTEGER results.
 */
#include "estimation/formula_value.h"

#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

// Leaves *value untouched on failure, so a caller's preset survives.
bool RealOf(std::int64_t type, const interp::EvalSlot* slot, double* value) {
  if (type == language::kTypeReal) *value = slot->real;
  else if (type == language::kTypeInteger) *value = static_cast<double>(slot->integer);
  else return false;
  return true;
}

}  // namespace

double FormulaValueAt(std::int64_t* code, std::int64_t t, bool* ok) {
  // Both copies of the current entry are set together, and they stay at t after the call.
  interp::CurrentEntry() = language::GetInterpreterCells().current_entry = t;
  std::int64_t type = 0;
  interp::EvalExpr(&type, code);
  double value = runtime::MissingValue();
  const bool real = RealOf(type, interp::ResultSlot(), &value);
  if (ok != nullptr) *ok = real;
  return value;
}

bool EvaluateReal(std::vector<std::int64_t>& code, double* value) {
  const int level = runtime::PushTemp(0);
  std::int64_t type = 0;
  interp::EvalExpr(&type, code.data());
  const bool real = RealOf(type, interp::ResultSlot(), value);
  // The level is freed only once the result has been read out of its slot.
  runtime::FreeTempTo(level);
  return real;
}

}  // namespace quob::estimation

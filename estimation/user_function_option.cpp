/*
 * Turns an instruction option into a callable user function and runs such a function for a number.
 * UserFunctionOption evaluates the option's code and takes the function from the machine's result
 * slot; the code pointer it returns is what CallRealFunction expects.
 */
#include "estimation/user_function_option.h"

#include <vector>

#include "estimation/instruction_options.h"
#include "interpreter/machine/expression_machine.h"
#include "language/predefined_types.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::estimation {

constexpr int kErrNotFunction = 4603;

interp::UserFunctionCode* UserFunctionOption(int k, const char* name) {
  std::vector<std::int64_t> code = OptionCode(k);
  if (code.empty()) return nullptr;
  std::int64_t type = 0;
  interp::EvalExpr(&type, code.data());
  const interp::EvalSlot* slot = interp::ResultSlot();
  const language::TypeTable& types = language::GetTypeTable();
  // The order matters: the category is looked up only for a valid type, and the slot's address is
  // read as a function only when the category says so.
  const bool function = type != 0 && types.IsValid(type) && types.Category(type) == language::kCatFunction;
  auto* f = function ? static_cast<interp::UserFunction*>(slot->address) : nullptr;
  if (f == nullptr || f->code == nullptr) runtime::ReportError(kErrNotFunction, name);
  return f->code;
}

double CallRealFunction(interp::UserFunctionCode* code, int n, const interp::EvalSlot* values) {
  // The top is noted before the call because the result is read from the slot just above it.
  const int top = interp::EvalStackTop();
  interp::CallUserFunction(code, n, values);
  const interp::EvalSlot& result = interp::GetEvalStack().slots[top + 1];
  if (result.type == language::kTypeReal) return result.real;
  if (result.type == language::kTypeInteger) return static_cast<double>(result.integer);
  return runtime::MissingValue();
}

}  // namespace quob::estimation

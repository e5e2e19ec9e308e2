// Options that name a user FUNCTION, and calls of such a function for a REAL value.
#pragma once

#include "interpreter/machine/builtin_frame.h"
#include "interpreter/machine/eval_stack.h"

namespace quob::estimation {

//! The user FUNCTION option k names; null when the option is not given, error 4603 (with
//! the option's name) when it names something else.
interp::UserFunctionCode* UserFunctionOption(int k, const char* name);

//! Calls the function with the values and gives its value as a REAL (an INTEGER converted;
//! the missing value for any other result).
double CallRealFunction(interp::UserFunctionCode* code, int n, const interp::EvalSlot* values);

}  // namespace quob::estimation

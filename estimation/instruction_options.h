// Reading the current instruction's option block: given flags, switches, integers,
// reals (typed or the default's bit pattern), texts, objects and expression code.
#pragma once
#include <cstdint>
#include <vector>

#include "interpreter/machine/expression_machine.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_values.h"
#include "language/predefined_types.h"

namespace quob::estimation {

inline const interp::OptionRecord& OptionAt(int k) { return interp::CurrentOptions()[k]; }
// The values are read through the interpreter's one set of option readers.
inline bool OptionGiven(int k) { return interp::OptionGiven(k); }
//! Written in the statement, or given a new default by DEFAULT.
inline bool OptionSet(int k) { return interp::OptionSet(k); }
inline bool OptionSwitch(int k) { return interp::OptionSwitch(k); }
inline std::int64_t OptionInteger(int k) { return interp::OptionInteger(k); }
inline double OptionReal(int k) { return interp::OptionReal(k); }
inline const char* OptionText(int k) { return interp::OptionText(k); }
//! The object of an option written in the statement (none otherwise).
template <typename T>
T* OptionObject(int k) {
  return OptionGiven(k) ? static_cast<T*>(interp::OptionObject(k)) : nullptr;
}
//! A copy of an expression option's code (empty when not given), run in its own temporary level.
inline std::vector<std::int64_t> OptionCode(int k) {
  const interp::OptionRecord& o = OptionAt(k);
  if (o.given == 0 || o.value == 0 || o.type_id == language::kTypeInteger) return {};
  const auto* code = reinterpret_cast<const std::int64_t*>(o.value);
  std::vector<std::int64_t> copy(code, code + code[0]);
  copy[interp::kCodeWordMode] = interp::kModeOwnTempLevel;
  return copy;
}

}  // namespace quob::estimation

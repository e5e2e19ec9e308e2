// Reading the current instruction's option block: given flags, switches, integers,
// reals (typed or the default's bit pattern), texts, objects and expression code.
#pragma once
#include <bit>
#include <cstdint>
#include <vector>

#include "interpreter/machine/expression_machine.h"
#include "interpreter/reader/interpreter_state.h"
#include "language/predefined_types.h"

namespace quob::estimation {

inline const interp::OptionRecord& OptionAt(int k) { return interp::CurrentOptions()[k]; }
inline bool OptionGiven(int k) { return OptionAt(k).given != 0; }
inline bool OptionSwitch(int k) { return OptionAt(k).value != 0; }
inline std::int64_t OptionInteger(int k) {
  const interp::OptionRecord& o = OptionAt(k);
  if (o.type_id == language::kTypeReal) return static_cast<std::int64_t>(*reinterpret_cast<const double*>(o.value));
  return o.value;
}
inline double OptionReal(int k) {
  const interp::OptionRecord& o = OptionAt(k);
  if (o.type_id == language::kTypeReal) return *reinterpret_cast<const double*>(o.value);
  if (o.type_id == language::kTypeInteger) return static_cast<double>(o.value);
  return std::bit_cast<double>(o.value);
}
inline const char* OptionText(int k) {
  return OptionGiven(k) && OptionAt(k).value != 0 ? reinterpret_cast<const char*>(OptionAt(k).value) : nullptr;
}
template <typename T>
T* OptionObject(int k) {
  return OptionGiven(k) && OptionAt(k).value != 0 ? reinterpret_cast<T*>(OptionAt(k).value) : nullptr;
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

// Reading the option block of the current instruction.
#include "interpreter/reader/option_values.h"

#include <bit>
#include <cmath>

#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_descriptors.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/predefined_types.h"

namespace quob::interp {
namespace {

const OptionRecord& Record(int k) { return CurrentOptions()[k]; }

// The base type of option k's descriptor (0 for a switch or a choice, or when unknown).
std::int64_t DeclaredType(int k) {
  const std::int64_t* descriptor = CurrentOptionDescriptor(k);
  if (descriptor == nullptr || descriptor[kOptionTypeSlot] <= 0) return 0;
  return DescriptorBase(descriptor[kOptionTypeSlot]);
}

// A default set by DEFAULT holds a value when the option was not written.
bool HoldsDefault(int k) { return Record(k).given == 0 && OptionDefaultChanged(k); }

// The type of option k's default: the declared one, or for an option of any type the type
// of the value DEFAULT gave it.
std::int64_t DefaultType(int k) {
  const std::int64_t declared = DeclaredType(k);
  if (declared != language::kTypeAny) return declared;
  const std::int64_t given = OptionDefaultType(k);
  return given != 0 ? given : declared;
}

std::int64_t Truncated(double v) {
  constexpr double kLimit = 9223372036854775807.0;
  return std::isfinite(v) && v > -kLimit && v < kLimit ? static_cast<std::int64_t>(v) : 0;
}

}  // namespace

bool OptionGiven(int k) { return Record(k).given != 0; }

bool OptionSet(int k) { return OptionGiven(k) || OptionDefaultChanged(k); }

bool OptionSwitch(int k) { return Record(k).value != 0; }

std::int64_t OptionInteger(int k) {
  const OptionRecord& o = Record(k);
  if (o.type_id == language::kTypeReal) return o.value != 0 ? Truncated(*reinterpret_cast<const double*>(o.value)) : 0;
  if (o.type_id == 0 && DefaultType(k) == language::kTypeReal) return Truncated(std::bit_cast<double>(o.value));
  return o.value;
}

double OptionReal(int k) {
  const OptionRecord& o = Record(k);
  if (o.type_id == language::kTypeReal) return o.value != 0 ? *reinterpret_cast<const double*>(o.value) : 0.0;
  if (o.type_id == language::kTypeInteger) return static_cast<double>(o.value);
  if (o.type_id == 0 && DefaultType(k) == language::kTypeInteger) return static_cast<double>(o.value);
  return std::bit_cast<double>(o.value);  // a default keeps the real's bit pattern
}

const char* OptionText(int k) {
  const OptionRecord& o = Record(k);
  if (o.value == 0) return nullptr;
  const bool text = o.type_id == language::kTypeString || DefaultType(k) == language::kTypeString;
  return text && (o.given != 0 || HoldsDefault(k)) ? reinterpret_cast<const char*>(o.value) : nullptr;
}

void* OptionObject(int k) {
  const OptionRecord& o = Record(k);
  return o.given != 0 || HoldsDefault(k) ? reinterpret_cast<void*>(o.value) : nullptr;
}

std::int64_t OptionValueType(int k) {
  const OptionRecord& o = Record(k);
  if (o.given != 0) return o.type_id;
  // A number set by DEFAULT may be 0; an object never is.
  return HoldsDefault(k) && (o.value != 0 || OptionDefaultType(k) != 0) ? DefaultType(k) : 0;
}

}  // namespace quob::interp

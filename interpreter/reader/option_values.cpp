// Reading the option block of the current instruction.
#include "interpreter/reader/option_values.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_descriptors.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/predefined_types.h"
#include "runtime/errors/error_report.h"

namespace quob::interp {
namespace {

constexpr int kCountOutOfRange = 5392;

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

// Error 5392: the option's name, the value as written and the range.
[[noreturn]] void ReportOutOfRange(int k, const char* shown, double low, double high) {
  const std::int64_t* descriptor = CurrentOptionDescriptor(k);
  runtime::ReportError(kCountOutOfRange, descriptor != nullptr ? OptionKey(descriptor) : "?", shown,
                       static_cast<long>(low), static_cast<long>(high));
  std::abort();  // not reached: the error unwinds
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

std::int64_t OptionCount(int k, std::int64_t low, std::int64_t high) {
  const std::int64_t type = OptionValueType(k);
  const bool real = type == language::kTypeReal || (type == 0 && DefaultType(k) == language::kTypeReal);
  if (!real && type != language::kTypeInteger && type != 0) return 0;
  const double value = real ? OptionReal(k) : static_cast<double>(OptionInteger(k));
  if (value >= static_cast<double>(low) && value < static_cast<double>(high) + 1.0) {
    const std::int64_t count = real ? Truncated(value) : OptionInteger(k);
    if (count >= low && count <= high) return count;
  }
  char shown[32];
  if (real && std::isnan(value)) std::snprintf(shown, sizeof shown, "NaN");
  else if (real) std::snprintf(shown, sizeof shown, "%.15g", value);
  else std::snprintf(shown, sizeof shown, "%lld", static_cast<long long>(OptionInteger(k)));
  ReportOutOfRange(k, shown, static_cast<double>(low), static_cast<double>(high));
  return low;
}

double OptionSize(int k, double low, double high) {
  const double value = OptionReal(k);
  if (value >= low && value <= high) return value;
  char shown[32];
  std::snprintf(shown, sizeof shown, "%s", std::isnan(value) ? "NaN" : "");
  if (!std::isnan(value)) std::snprintf(shown, sizeof shown, "%.15g", value);
  ReportOutOfRange(k, shown, low, high);
  return low;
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

// The argument cursor of the formatter.
#include "runtime/text/format_arguments.h"

#include <cmath>
#include <limits>

#include "runtime/missing_value.h"

namespace quob::runtime {

namespace {

// A real given where an integer is wanted: truncated and kept in range.
std::int64_t RealToInteger(double x) {
  // NaN compares false against both limits, so without this test it would reach the cast, whose
  // result is undefined for it.
  if (std::isnan(x)) return 0;
  // Just under 2^63 (about 9.223e18), so whatever passes both tests fits the cast; 9.21e18 already
  // gives the maximum.
  constexpr double kLimit = 9.2e18;
  if (x > kLimit) return std::numeric_limits<std::int64_t>::max();
  if (x < -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(x);
}

}  // namespace

bool ArgumentFits(ArgumentKind kind, const FormatArgument& argument) {
  switch (kind) {
    case ArgumentKind::kNone:
      return true;
    case ArgumentKind::kInt32:
    case ArgumentKind::kUInt16:
    case ArgumentKind::kInt64:
      return argument.type == ArgumentType::kInteger;
    case ArgumentKind::kReal:
      return argument.type == ArgumentType::kReal || argument.type == ArgumentType::kInteger;
    case ArgumentKind::kString:
    case ArgumentKind::kFormat:
      // A literal nullptr arrives typed as kPointer, so a null of that type counts as a missing
      // text; a non-null object pointer is refused.
      return argument.type == ArgumentType::kString ||
             (argument.type == ArgumentType::kPointer && argument.pointer == nullptr);
    case ArgumentKind::kPointer:
    case ArgumentKind::kComplex:
      return argument.type == ArgumentType::kPointer || argument.type == ArgumentType::kString;
  }
  return false;
}

// On exhaustion used_ stays at count_, so later calls fail the same way and the subtraction in
// Fits cannot wrap.
const FormatArgument* ArgumentCursor::Next() {
  if (used_ >= count_) {
    faulted_ = true;
    return nullptr;
  }
  return &list_[used_++];
}

std::int64_t ArgumentCursor::TakeInt64() {
  if (va_ != nullptr) return va_arg(*va_, long long);
  const FormatArgument* a = Next();
  if (a == nullptr) return 0;
  if (a->type == ArgumentType::kInteger) return a->integer;
  // The mismatched argument is already consumed, so later conversions keep their places: a real
  // 3.7 gives 3 and the fault mark.
  faulted_ = true;
  return a->type == ArgumentType::kReal ? RealToInteger(a->real) : 0;
}

std::int32_t ArgumentCursor::TakeInt32() {
  if (va_ != nullptr) return va_arg(*va_, int);
  // Keeps the low 32 bits without a fault: 4294967297 gives 1.
  return static_cast<std::int32_t>(TakeInt64());
}

std::uint16_t ArgumentCursor::TakeUInt16() {
  // Variadic calls promote 16-bit integers to int, so int is the type to read; -1 becomes 65535.
  if (va_ != nullptr) return static_cast<std::uint16_t>(va_arg(*va_, int));
  return static_cast<std::uint16_t>(TakeInt64());
}

double ArgumentCursor::TakeReal() {
  if (va_ != nullptr) return va_arg(*va_, double);
  const FormatArgument* a = Next();
  if (a == nullptr) return MissingValue();
  if (a->type == ArgumentType::kReal) return a->real;
  if (a->type == ArgumentType::kInteger) return static_cast<double>(a->integer);
  faulted_ = true;
  return MissingValue();
}

const char* ArgumentCursor::TakeString() {
  if (va_ != nullptr) return va_arg(*va_, const char*);
  const FormatArgument* a = Next();
  if (a == nullptr) return nullptr;
  // Both types accepted here store their value in the pointer member, which makes the read below
  // valid.
  if (!ArgumentFits(ArgumentKind::kString, *a)) {
    faulted_ = true;
    return nullptr;
  }
  return static_cast<const char*>(a->pointer);
}

const void* ArgumentCursor::TakePointer() {
  if (va_ != nullptr) return va_arg(*va_, const void*);
  const FormatArgument* a = Next();
  if (a == nullptr) return nullptr;
  if (!ArgumentFits(ArgumentKind::kPointer, *a)) {
    faulted_ = true;
    return nullptr;
  }
  return a->pointer;
}

bool ArgumentCursor::Fits(const FormatSignature& signature) const {
  if (va_ != nullptr) return true;
  // Surplus arguments are accepted; only a shortage fails.
  if (signature.kinds.size() > count_ - used_) return false;
  for (std::size_t i = 0; i < signature.kinds.size(); ++i) {
    // Looks ahead from used_ without consuming, so the Take calls can follow from the same
    // position.
    if (!ArgumentFits(signature.kinds[i], list_[used_ + i])) return false;
  }
  return true;
}

}  // namespace quob::runtime

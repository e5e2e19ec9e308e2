// Arguments of the formatter: a typed list made at the call, or a C argument list, read
// through one cursor that never reads past a typed list.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "runtime/text/format_conversion.h"

namespace quob::runtime {

//! What a caller passed.
enum class ArgumentType : std::uint8_t { kInteger, kReal, kString, kPointer };

//! One argument as the caller passed it.
struct FormatArgument {
  ArgumentType type;
  union {
    std::int64_t integer;
    double real;
    const void* pointer;
  };
};

//! The typed form of one argument: integers, enums, reals, texts (char pointers) and
//! other object pointers; anything else does not compile.
template <typename T>
FormatArgument MakeFormatArgument(T value) {
  using U = std::remove_cv_t<T>;
  FormatArgument a{};
  if constexpr (std::is_same_v<U, std::nullptr_t>) {
    a.type = ArgumentType::kPointer;
    a.pointer = nullptr;
  } else if constexpr (std::is_enum_v<U> || std::is_integral_v<U>) {
    a.type = ArgumentType::kInteger;
    a.integer = static_cast<std::int64_t>(value);
  } else if constexpr (std::is_floating_point_v<U>) {
    a.type = ArgumentType::kReal;
    a.real = static_cast<double>(value);
  } else if constexpr (std::is_pointer_v<U>) {
    using P = std::remove_cv_t<std::remove_pointer_t<U>>;
    static_assert(!std::is_function_v<P>, "function pointers cannot be formatted");
    constexpr bool text = std::is_same_v<P, char> || std::is_same_v<P, unsigned char> ||
                          std::is_same_v<P, signed char>;
    a.type = text ? ArgumentType::kString : ArgumentType::kPointer;
    a.pointer = static_cast<const void*>(value);
  } else {
    static_assert(std::is_pointer_v<U>, "this argument type cannot be formatted");
  }
  return a;
}

//! Reads arguments in order. A typed list that is used up, or whose next argument does not
//! fit the conversion, gives a harmless value (0, the missing value, no text) and marks
//! the cursor faulted. A C argument list is read as the conversions say.
class ArgumentCursor {
 public:
  ArgumentCursor(const FormatArgument* list, std::size_t count) : list_(list), count_(count) {}
  explicit ArgumentCursor(va_list* args) : va_(args) {}

  std::int32_t TakeInt32();
  std::uint16_t TakeUInt16();
  std::int64_t TakeInt64();
  double TakeReal();
  const char* TakeString();  //!< may be null
  const void* TakePointer();

  //! For a typed list: enough arguments, each fitting its conversion. A C list: true.
  bool Fits(const FormatSignature& signature) const;
  bool Faulted() const { return faulted_; }

 private:
  const FormatArgument* Next();

  const FormatArgument* list_ = nullptr;
  std::size_t count_ = 0;
  std::size_t used_ = 0;
  va_list* va_ = nullptr;
  bool faulted_ = false;
};

//! True when a caller's argument can stand where the conversion wants one of this kind.
bool ArgumentFits(ArgumentKind kind, const FormatArgument& argument);

}  // namespace quob::runtime

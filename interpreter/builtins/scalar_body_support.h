// Small helpers shared by the operator and scalar built-in bodies: reaching the
// operands on the value stack and writing results of a given type.
#pragma once
#include <cstddef>
#include <cstdint>

#include "interpreter/machine/eval_stack.h"
#include "interpreter/builtins/machine_scalar_bodies.h"
#include "language/predefined_types.h"
#include "runtime/missing_value.h"

namespace quob::interp::bodies {

//! Makes the first of k operands the current slot and returns it (operand i is at [i]).
inline EvalSlot* Operands(int k) { return k > 1 ? EvalStackPopN(k - 1) : CurrentSlot(); }

inline void SetReal(EvalSlot* s, double x) {
  s->type = language::kTypeReal;
  s->real = x;
}
inline void SetInteger(EvalSlot* s, std::int64_t n) {
  s->type = language::kTypeInteger;
  s->integer = n;
}
inline void SetComplex(EvalSlot* s, double re, double im) {
  s->type = language::kTypeComplex;
  s->complex = {re, im};
}
inline void SetMissing(EvalSlot* s) { SetReal(s, runtime::MissingValue()); }
inline bool Valid(double x) { return runtime::IsValidValue(x); }

//! A new 256-byte text buffer in the current temporary memory level, empty.
char* NewTextBuffer();

}  // namespace quob::interp::bodies

namespace quob::interp::bodies {

//! INTEGER quotient truncated toward zero (wrapping); a divisor of 0 prints warning 1511 and gives 0.
std::int64_t IntegerQuotient(std::int64_t a, std::int64_t b);

//! The installed answer of an interpreter query, 0 when none is installed.
std::int64_t AskInterpreter(std::int64_t (*InterpreterSizeQueries::*query)());

//! The six order relations of the comparison operators.
enum class Relation { kEqual, kNotEqual, kGreater, kLess, kGreaterEqual, kLessEqual };

//! Whether a relation holds between two ordered values.
template <Relation R, class T>
constexpr bool Holds(const T& a, const T& b) {
  if constexpr (R == Relation::kEqual) return a == b;
  else if constexpr (R == Relation::kNotEqual) return a != b;
  else if constexpr (R == Relation::kGreater) return a > b;
  else if constexpr (R == Relation::kLess) return a < b;
  else if constexpr (R == Relation::kGreaterEqual) return a >= b;
  else return a <= b;
}

//! A key and the body that computes it.
struct BodyRow {
  int key;
  void (*body)(int key);
};

//! Registers every row of a table.
void RegisterRows(const BodyRow* rows, std::size_t count);
template <std::size_t N>
void RegisterRows(const BodyRow (&rows)[N]) { RegisterRows(rows, N); }

}  // namespace quob::interp::bodies

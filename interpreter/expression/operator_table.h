// The operator overload table (token, key, argument and result types) and the
// display names of operators used in type-mismatch messages.
#pragma once
#include <cstdint>
#include <span>

namespace quob::interp {

//! One overload of an operator; arg1 is -1 for a unary operator, arg2 -1 unless it takes
//! three operands. For assignments arg0 is the target's type and arg1 the assigned value's.
struct OperatorRow {
  std::int32_t token;
  std::int32_t key;
  std::int32_t result;
  std::int32_t arg0;
  std::int32_t arg1;
  std::int32_t arg2 = -1;
};

//! The display name of an operator token for messages.
struct OperatorName {
  std::int32_t token;
  std::int32_t arity;
  const char* name;
};

inline constexpr int kOperatorRowCount = 121;  //!< rows of the overload table
inline constexpr int kOperatorNameCount = 24;  //!< rows of the display-name table

//! All 121 rows in search order.
std::span<const OperatorRow> OperatorTable();
//! The 24 display names.
std::span<const OperatorName> OperatorNames();
//! The display name of a token ("?" when it has none).
const char* OperatorDisplayName(std::int32_t token);
//! The FUNCTION type id of a row's signature (interned in the type table).
std::int64_t OperatorSignature(const OperatorRow& row);
//! True for the constraint keys (an array compared with a real).
inline bool IsConstraintKey(std::int32_t key) { return key == 550 || key == 558 || key == 569; }

}  // namespace quob::interp

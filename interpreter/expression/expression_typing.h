// Typing of expressions: implicit conversions, the common type of two
// operands, argument matching for operators and calls, and the built-in
// overload chains in the global symbol table.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace quob::interp {

//! One row of the conversion table.
struct ConversionRow {
  std::int32_t from;
  std::int32_t to;
  std::int32_t key;   //!< 1: no code
  std::int32_t flag;  //!< 1: the "to" side wins a common type
};

inline constexpr std::int64_t kConvertNone = 1;        //!< no code needed
inline constexpr std::int64_t kConvertImpossible = 15; //!< no conversion exists
inline constexpr std::int64_t kConvertAddress = 26;    //!< an address is required and given
inline constexpr int kConversionRowCount = 48;          //!< rows of the table

//! The 48 rows in search order.
std::span<const ConversionRow> ConversionTable();
//! The conversion code from one type id to another (a descriptor "to" is unwrapped).
std::int64_t Convert(std::int64_t from, std::int64_t to);
//! The type both operands can take, or -1.
std::int64_t CommonType(std::int64_t a, std::int64_t b);
//! The element-access or fetch key for an object of the type (0 for none).
std::int32_t ElementAccessKey(std::int64_t type);
//! The descriptor kind of a type id ({16, kind, base}), or 0 when it is no descriptor.
std::int64_t DescriptorKind(std::int64_t type);
//! True for array categories 1 to 5.
bool IsArrayType(std::int64_t type);
//! True for container categories 1 to 9.
bool IsContainerType(std::int64_t type);

//! What the matcher knows of one operand.
struct MatchOperand {
  std::int64_t type;
  int form;  //!< the compiler's operand form (-1 undefined name)
};

//! A decoded signature: result and argument types.
struct Signature {
  std::int64_t result = 0;
  std::vector<std::int64_t> args;
};

//! The result and argument types of a FUNCTION type id; false for no FUNCTION.
bool DecodeSignature(std::int64_t function_type, Signature* out);
//! Matches operands against a signature; on success *bound receives the signature with
//! the type variable instantiated. convert selects pass 2 (conversions allowed);
//! require_compatible keeps pass 2 to compatibility (assignment).
bool MatchArguments(std::span<const MatchOperand> operands, const Signature& signature,
                    bool convert, bool require_compatible, Signature* bound);

//! Result of a successful overload resolution.
struct ResolvedKey {
  std::int32_t key = 0;
  Signature signature;
};
//! Picks the operator row for the token and operand types (pass 1, then pass 2); prints
//! the mismatch message and gives key 15 when none fits.
ResolvedKey ResolveOperator(std::int32_t token, std::span<const MatchOperand> operands);
//! Picks the built-in form for the symbol's type chain and key; prints the listing of
//! possibilities and gives key 15 when none fits.
ResolvedKey MatchCall(const char* name, std::int64_t chain_type, std::int64_t first_key,
                      std::span<const MatchOperand> operands);
//! Error 122 with the display names of the two types (a parse error when parse is set).
[[noreturn]] void TypeMismatchError(std::int64_t to, std::int64_t from, bool parse);

//! Declares every built-in name in the global table with its overload chain.
void DeclareBuiltinSymbols();

}  // namespace quob::interp

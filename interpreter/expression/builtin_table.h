// The built-in function table (440 rows, keys 27 to 466) and the dispatch of
// opcode keys to the bodies that compute them.
#pragma once
#include <cstdint>
#include <string_view>

namespace quob::interp {

inline constexpr int kBuiltinFirstKey = 27;    //!< key of the first row ("%IF")
inline constexpr int kBuiltinLastKey = 466;    //!< key of the last row ("%KEYS")
inline constexpr int kBuiltinRowCount = 440;   //!< rows of the table
inline constexpr int kOpcodeLimit = 620;       //!< opcodes are 0 to 619
inline constexpr int kBodyMissingError = 149;  //!< a key whose body is not in this build

//! One row: a form of a built-in function.
struct BuiltinFunctionRow {
  char name[20];            //!< upper-case, NUL-padded; at most 16 significant characters
  std::int32_t key;         //!< opcode: 27 + the row's position
  std::int32_t signature;   //!< FUNCTION type id among the fixed ids 0 to 475
  std::int32_t reserved;    //!< always 0
};
static_assert(sizeof(BuiltinFunctionRow) == 32, "a row is 32 bytes");

//! The 440 rows in key order.
const BuiltinFunctionRow* BuiltinFunctionTable();
//! The row of a key 27 to 466, or none.
const BuiltinFunctionRow* BuiltinRowOfKey(std::int64_t key);
//! The first row of a name (case ignored; 16 characters count), or none; later rows of the
//! same name follow it (the overload forms).
const BuiltinFunctionRow* FindBuiltin(std::string_view name);
//! Rows of the name that starts at row (1 for a name with one form).
int BuiltinFormCount(const BuiltinFunctionRow* row);

//! A body: called by the machine with the key alone; arguments are the top slots, the first
//! deepest; it lowers the top by (arguments - 1), leaves its result (type id and value) in the
//! first argument's slot as the current slot (a body without arguments pushes one); failures
//! are numbered errors.
using BuiltinBody = void (*)(int key);

//! Makes body the one for an opcode key (27 to 619).
void RegisterBuiltinBody(int key, BuiltinBody body);
//! The same body for every key first..last.
void RegisterBuiltinBodies(int first_key, int last_key, BuiltinBody body);
//! The body of a key, or none.
BuiltinBody BuiltinBodyOf(int key);
//! Calls the body of a key; error 149 with the key's name when it has none.
void CallBuiltinBody(int key);
//! Drops every registered body (tests); the families count as not installed again.
void ClearBuiltinBodies();
//! True once the families of bodies were installed, until ClearBuiltinBodies.
bool BuiltinBodiesInstalled();
//! Marks the families of bodies as installed.
void MarkBuiltinBodiesInstalled();
//! Marks every body registered now as a start-up body (after the families registered).
void MarkStartUpBodies();

namespace detail {
// 1 for a key whose body is still the one the start-up families registered.
inline std::uint8_t start_up_body[kOpcodeLimit] = {};
// Raised at every change of start_up_body, so that tables derived from it are rebuilt (a
// table built for none of them holds generation 0).
inline std::uint32_t start_up_generation = 1;
}  // namespace detail

//! Whether the key's body is the one registered at start-up: the machine then computes the
//! common REAL keys itself, exactly as those bodies do, without the call.
inline bool HasStartUpBody(int key) { return detail::start_up_body[key] != 0; }

}  // namespace quob::interp

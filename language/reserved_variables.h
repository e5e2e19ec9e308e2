// Reserved "%" variables: their fixed table, their declaration at reset and
// the setters through which instructions publish results.
#pragma once
#include <cstdint>

namespace quob::language {

//! One reserved variable: name and type id.
struct ReservedVariable {
  const char* name;
  std::int64_t type;
};

inline constexpr int kReservedVariableCount = 125;
extern const ReservedVariable kReservedVariables[kReservedVariableCount];

//! Interpreter cells bound to "T", "%DOFORPASS" and "%ERRCODE" (owned here
//! until the interpreter state takes them over).
struct InterpreterCells {
  std::int64_t current_entry = 0;  //!< T: entry of SET and formula evaluation
  std::int64_t dofor_pass = 0;     //!< %DOFORPASS
  std::int64_t error_code = 0;     //!< %ERRCODE
};

InterpreterCells& GetInterpreterCells();

//! Declares the 125 names in the global table (kind 624, scope 3).
void DeclareReservedVariables();

//! Stores into an INTEGER or REAL reserved variable; other types are left alone.
void SetReservedScalar(const char* name, double value);
void SetReservedScalar(const char* name, std::int64_t value);
//! Attaches the array variable to the caller's data (no copy), flagged as outside data.
void SetReservedMatrix(const char* name, std::int64_t rows, std::int64_t cols, double* data);
//! Dimensions the array variable and copies the elements from data.
void SetReservedArray(const char* name, std::int64_t rows, std::int64_t cols, const double* data);

}  // namespace quob::language

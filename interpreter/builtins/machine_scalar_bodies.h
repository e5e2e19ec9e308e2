// Registration of the operator and scalar built-in bodies that the expression
// machine computes for itself (arithmetic, comparisons, logic, complex numbers,
// strings, elementary and distribution functions).
#pragma once
#include <cstdint>

namespace quob::interp {

//! Registers the INTEGER and REAL operators (arithmetic, lag, comparisons, logic).
void InstallScalarOperatorBodies();
//! Registers the COMPLEX operators, scalar and array.
void InstallComplexOperatorBodies();
//! Registers the STRING operators (joining, comparisons).
void InstallStringOperatorBodies();
//! Registers the scalar built-ins: elementary, integer, distribution and complex functions.
void InstallScalarBuiltinBodies();
//! Registers the complex built-ins ("%CMPLX" to "%ZLAG").
void InstallComplexBuiltinBodies();
//! Registers the string built-ins.
void InstallStringBuiltinBodies();
//! All five families above.
void InstallMachineScalarBodies();

//! Interpreter values that some scalar built-ins read; each query may be left null (0 then).
struct InterpreterSizeQueries {
  std::int64_t (*default_series_length)() = nullptr;  //!< "%ALLOCEND"
  std::int64_t (*frequency_size)() = nullptr;         //!< "%FREQEND", "%ZLAG"
  //! Periods per year of the current calendar when it is a periods-per-year scheme, else 0.
  std::int64_t (*periods_per_year)() = nullptr;
};
//! Installs the queries (the interpreter state at start-up; tests their own); returns the previous ones.
InterpreterSizeQueries SetInterpreterSizeQueries(const InterpreterSizeQueries& queries);
//! The queries installed now.
const InterpreterSizeQueries& InstalledInterpreterSizeQueries();
//! Installs the queries that read ALLOCATE's length, the frequency-domain size and the
//! working calendar (start-up).
void InstallInterpreterSizeQueries();

}  // namespace quob::interp

// Square-array inputs and the REAL and COMPLEX array outputs of the matrix instructions.
#pragma once
#include <cstdint>

namespace quob::language {
class MATRIX;
}

namespace quob::transform {

//! Temporary doubles, zeroed.
double* ScratchDoubles(std::int64_t count);

//! The elements of an input array as REAL values (INTEGER ones converted into a temporary
//! copy): error 615 for none, 601 without data, 603 with what for other element types.
const double* InputArrayData(language::MATRIX* array, const char* what);

//! A REAL output dimensioned rows x cols (the target keeps its shape), or scratch without one.
double* RealOutput(language::MATRIX* target, std::int64_t rows, std::int64_t cols);

//! A COMPLEX output (pairs of doubles) dimensioned rows x cols, or null without a target.
double* ComplexOutput(language::MATRIX* target, std::int64_t rows, std::int64_t cols);

}  // namespace quob::transform

// The tests the matrix instructions make of their input arrays before any work.
#pragma once
#include <cstdint>

namespace quob::language {
class MATRIX;
}

namespace quob::transform {

//! Refuses an array (its data as returned by InputArrayData) with a missing element (error
//! 4472) or with elements whose products over n terms overflow (error 4471), naming the
//! instruction and the array (by its name, else by label).
void RequireUsableValues(const double* data, const language::MATRIX* array, std::int64_t n, const char* instruction,
                         const char* label = "");

}  // namespace quob::transform

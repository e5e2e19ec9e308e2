// DDD: a diagnostic that prints how random real vectors compare for ordering.
#pragma once
#include <cstddef>

namespace quob::interp {

//! Tolerant lexicographic comparison of real vectors of different lengths: a position
//! beyond a vector reads 0, elements within 1e-10 are equal, 1e100 ends the comparison.
bool VectorGreater(const double* a, std::size_t na, const double* b, std::size_t nb);
//! The mirror image of VectorGreater.
bool VectorLess(const double* a, std::size_t na, const double* b, std::size_t nb);
//! Exact comparison: true at the end of b, an end mark in a, or an empty b.
bool VectorEqual(const double* a, std::size_t na, const double* b, std::size_t nb);

//! The DDD instruction: 30 random vectors of three elements, each neighbouring pair
//! printed with ">", "<", "=", "max" and "min".
void InstrDDD();

}  // namespace quob::interp

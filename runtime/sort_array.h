// In-place heap sort of fixed-width records with a comparison callback.
#pragma once
#include <cstddef>

namespace quob::runtime {

//! Negative, zero or positive for two element addresses and the caller's data.
using CompareFunction = int (*)(const void* a, const void* b, void* user_data);

//! Sorts n elements of width bytes into ascending order of compare.
void SortArray(void* base, std::size_t n, std::size_t width, CompareFunction compare, void* user_data);
//! -1, 0 or 1 for two doubles (-1 also when either is not a number).
int CompareDoubles(const void* a, const void* b, void* user_data);
//! -1, 0 or 1 for the 64-bit integers that two pointer elements point to.
int CompareIntegerPointers(const void* a, const void* b, void* user_data);

}  // namespace quob::runtime

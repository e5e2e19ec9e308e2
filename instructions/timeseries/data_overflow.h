// The test that data are small enough to be multiplied: a sum of n products of values as
// large as the largest of them overflows beyond sqrt(DBL_MAX / n).
#pragma once
#include <cstdint>

namespace quob::timeseries {

//! The largest magnitude among the valid values of v (0 when none is valid).
double LargestMagnitude(const double* v, std::int64_t count);
//! Error 4471 naming the instruction when sums of count products of values as large as
//! largest overflow (an infinite largest included).
void CheckCrossProducts(const char* instruction, double largest, std::int64_t count);

}  // namespace quob::timeseries

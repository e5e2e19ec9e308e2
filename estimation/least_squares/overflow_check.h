// The refusal of data whose cross products overflow.
#pragma once
#include <cstdint>

namespace quob::estimation {

//! The name of the instruction being carried out, as its messages give it.
const char* EstimatorName();

//! Error 4471 naming the current instruction when one of the count values is infinite:
//! data near 1e300 overflow their products and would give meaningless estimates. largest is
//! the largest absolute data value when known (0: the threshold of overflow is named).
void RefuseOverflow(const double* values, std::int64_t count, double largest = 0.0);
//! The larger of largest and the absolute values of the count values (missing ones skipped).
double LargestMagnitude(double largest, const double* values, std::int64_t count);

}  // namespace quob::estimation

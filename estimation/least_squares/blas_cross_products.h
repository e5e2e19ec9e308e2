// Unweighted cross products of a row source summed by the BLAS a block of rows at a time,
// the block sums added in extended precision.
#pragma once
#include <cstdint>

#include "estimation/least_squares/row_source.h"

namespace quob::estimation {

//! Packed S (n(n+1)/2) = sum of row row' and xy = sum of y[t'] row over the usable rows,
//! ignoring WEIGHT and SPREAD: each block of rows is one symmetric rank-k update of [X y]
//! in double, whose sums are added to s and xy in long double. Returns the number of usable
//! rows, or -1 when a sum is not finite (s and xy are then of no use).
std::int64_t AccumulateCrossProductsBlas(long double* s, long double* xy, const RowSource& source,
                                         std::int64_t n, const ESample& sample, const double* y);

}  // namespace quob::estimation

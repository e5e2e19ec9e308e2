// The general dense inverse: Gauss-Jordan for small arrays, LAPACK's blocked LU for
// larger ones, with one rule for a singular array.
#pragma once
#include <cstdint>

namespace quob::numerics {

//! Arrays from this order up are inverted through LAPACK.
inline constexpr std::int64_t kBlockedInverseOrder = 32;

//! Inverts A (n x n, column-major) in place; returns 0, or the 1-based step whose pivot was
//! below 1e-11 in magnitude (A is then not the inverse). Below kBlockedInverseOrder this is
//! GaussJordanInvert. From there on the LU factors of A' are formed by LAPACK: elimination of
//! A' with rows interchanged is elimination of A with columns interchanged, the pivot sought
//! along the row, so its pivots are the Gauss-Jordan pivots and the same test decides.
//! Scratch comes from the current temporary level.
std::int64_t DenseInvert(double* a, std::int64_t n);

}  // namespace quob::numerics

// The factors of an LU decomposition by rows, their nonzero terms alone, for repeated solves
// with factors that stay sparse.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::numerics {

//! Row j's nonzero terms of the unit lower factor (columns below j) and of the upper factor
//! (columns above j), in increasing column order, with U's diagonal.
struct LUSparseRows {
  std::vector<std::int64_t> lower_start, lower_column, upper_start, upper_column;
  std::vector<double> lower_value, upper_value, diagonal;
};

//! The rows of the factors LUDecompose (or LUDecomposeSparse) left in a (n x n).
void LUSparseRowsOf(const double* a, std::int64_t n, LUSparseRows& rows);

//! LUSolve (not transposed) of the factors a and their rows, x bit for bit as LUSolve gives
//! it, zeros' signs included: the sums take the nonzero terms alone, and a row whose sum
//! comes out a negative zero (which a zero term may have turned into +0) is summed again
//! whole; a solve that meets an infinity or a NaN is left to LUSolve. work: n doubles.
void LUSolveSparse(const LUSparseRows& rows, const double* a, double* b, std::int64_t n, const std::int64_t* perm,
                   double* work);

}  // namespace quob::numerics

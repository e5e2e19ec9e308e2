// Householder QR decomposition through LAPACK.
#pragma once
#include <cstdint>

namespace quob::numerics {

//! A (m x n, m >= n, unchanged) = Q R with Q (m x n) orthonormal columns and R
//! (m x n) upper triangular with zero rows below n; tau and work hold n doubles.
//! Returns 0, or LAPACK's INFO (negative: the position of the rejected argument;
//! -2 when n > m), in which case Q and R are not to be used.
std::int64_t QRDecompose(const double* a, std::int64_t m, std::int64_t n, double* q, double* r,
                         double* tau, double* work);

}  // namespace quob::numerics

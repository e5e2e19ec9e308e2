// LU factorisation with implicit row scaling and its solver, plain Gaussian
// elimination, and the in-place Gauss-Jordan inverse with determinant.
#pragma once
#include <cstdint>

namespace quob::numerics {

//! Crout LU of A (n x n) in place with row pivoting; status 1 regular, 0 singular;
//! perm[i] the input row now at position i; sign the permutation's sign.
void LUDecompose(std::int16_t* status, double* a, std::int64_t n, std::int64_t* perm,
                 double* scale, std::int32_t* sign);

//! LUDecompose for a sparse A: the same factors, pivots and status bit for bit, skipping the
//! terms of the sums whose factor is zero. Exact when A holds no negative zero and no
//! infinity (a sum can then never be a negative zero, so taking away a zero term leaves it
//! as it is); cheap when the columns of the factors stay sparse. work: n integers.
void LUDecomposeSparse(std::int16_t* status, double* a, std::int64_t n, std::int64_t* perm, double* scale,
                       std::int32_t* sign, std::int64_t* work);

//! Solves A x = b (or A'x = b when transposed) from the LUDecompose factors; b
//! becomes x; components over a zero diagonal of U are 0.
void LUSolve(const double* a, double* b, std::int64_t n, const std::int64_t* perm, double* work,
             bool transposed);

//! LUSolve (not transposed) of each of the columns of b (n x columns, column-major), the
//! same values bit for bit, from a transposed copy of the factors and four columns at a
//! time so that the solves read the factors in memory order.
void LUSolveColumns(const double* a, double* b, std::int64_t n, std::int64_t columns, const std::int64_t* perm);

//! Solves A x = b by elimination without pivoting (A and b are destroyed).
void GaussSolve(double* a, double* b, double* x, std::int64_t n);

//! Inverts A (n x n) in place; perm n integers and work 2n doubles of scratch;
//! returns 0, or the 1-based step whose pivot was below 1e-11 in magnitude.
std::int64_t GaussJordanInvert(double* a, std::int64_t n, std::int64_t* perm, double* work,
                               double* det = nullptr);

}  // namespace quob::numerics

// Products, quadratic form and rank-one update of full column-major matrices.
#pragma once
#include <cstdint>

namespace quob::numerics {

//! x'Ax for the full n x n A.
double QuadraticFormFull(const double* a, const double* x, std::int64_t n);
//! y (m) = A x, A full m x k.
void MultiplyVector(const double* a, const double* x, double* y, std::int64_t m, std::int64_t k);
//! y (c) = A'x, A full r x c.
void MultiplyTVector(const double* a, const double* x, double* y, std::int64_t r, std::int64_t c);
//! C (m x n) = A B, A m x k, B k x n.
void MultiplyMatrices(const double* a, const double* b, double* c, std::int64_t m, std::int64_t k,
                      std::int64_t n);
//! C (p x q) = A'B, A r x p, B r x q.
void MultiplyAtB(const double* a, const double* b, double* c, std::int64_t r, std::int64_t p,
                 std::int64_t q);
//! C (m x n) = A B', A m x k, B n x k.
void MultiplyABt(const double* a, const double* b, double* c, std::int64_t m, std::int64_t k,
                 std::int64_t n);
//! The lower triangle of S (n x n full) -= A A', A n x k; the upper triangle is not touched.
void SubtractRankKLower(double* s, const double* a, std::int64_t n, std::int64_t k);
//! R (r x c) += u v'.
void AddOuterProductFull(double* r, const double* u, const double* v, std::int64_t rows,
                         std::int64_t cols);

}  // namespace quob::numerics

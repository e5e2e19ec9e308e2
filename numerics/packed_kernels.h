// Products, quadratic forms and rank-one updates over packed symmetric and
// packed lower-triangular matrices (lower triangle row by row).
#pragma once
#include <cstdint>

namespace quob::numerics {

//! Position of element (i, j), j <= i, of a packed triangle (0-based).
inline std::int64_t PackedIndex(std::int64_t i, std::int64_t j) { return i * (i + 1) / 2 + j; }
//! Element (i, j) of a packed symmetric matrix, either triangle.
inline double SymmetricAt(const double* s, std::int64_t i, std::int64_t j) {
  return i >= j ? s[PackedIndex(i, j)] : s[PackedIndex(j, i)];
}

//! x'Sx, S packed symmetric n.
double QuadraticForm(const double* s, const double* x, std::int64_t n);
//! trace(AB), A and B packed symmetric n.
double TraceSymProduct(const double* a, const double* b, std::int64_t n);

//! y (m) = S x.
void MultiplySymVector(const double* s, const double* x, double* y, std::int64_t m);
//! C (m x n) = S X, X full m x n.
void MultiplySymMatrix(const double* s, const double* x, double* c, std::int64_t m, std::int64_t n);
//! C (m x n) = A S, A full m x n, S packed n.
void MultiplyMatrixSym(const double* a, const double* s, double* c, std::int64_t m, std::int64_t n);
//! C (packed n) = X'SX, S packed m, X full m x n, w work of m.
void MultiplyXtSX(const double* s, const double* x, double* c, double* w, std::int64_t m,
                  std::int64_t n);
//! C (packed m) = A S A', S packed n, A full m x n, w work of n.
void MultiplyASAt(const double* s, const double* a, double* c, double* w, std::int64_t n,
                  std::int64_t m);
//! C (packed n) = B A B, A and B packed symmetric n.
void MultiplySymSandwich(const double* a, const double* b, double* c, std::int64_t n);

//! C (packed n) = lower triangle of P'Q, P and Q full k x n (X'X when P = Q).
void CrossProductPacked(const double* p, const double* q, double* c, std::int64_t k, std::int64_t n);
//! C (packed n) = lower triangle of A B', A and B full n x k.
void MultiplyABtPacked(const double* a, const double* b, double* c, std::int64_t n, std::int64_t k);
//! C (packed n) = A B' + B A', A and B full n x k.
void SymmetrizedProductPacked(const double* a, const double* b, double* c, std::int64_t n,
                              std::int64_t k);

//! y = L x, L packed lower triangular n.
void MultiplyLowerVector(const double* l, const double* x, double* y, std::int64_t n);
//! y = L'x.
void MultiplyLowerTVector(const double* l, const double* x, double* y, std::int64_t n);
//! C (n x m) = L X, X full n x m.
void MultiplyLowerMatrix(const double* l, const double* x, double* c, std::int64_t n, std::int64_t m);
//! C (r x n) = X L', X full r x n.
void MultiplyMatrixLowerT(const double* x, const double* l, double* c, std::int64_t r,
                          std::int64_t n);
//! P (full n x n) = S L', S packed symmetric.
void MultiplySymLowerT(const double* s, const double* l, double* p, std::int64_t n);
//! C (packed n) = L S L'.
void MultiplyLSLt(const double* l, const double* s, double* c, std::int64_t n);
//! C (packed n) = L L'.
void CholeskyProduct(const double* l, double* c, std::int64_t n);
//! F (full n x n) = L with zeros above the diagonal.
void UnpackLower(const double* l, double* f, std::int64_t n);

//! S += x x', S packed n.
void AddOuterProduct(double* s, const double* x, std::int64_t n);
//! S += w x x'.
void AddScaledOuterProduct(double* s, const double* x, std::int64_t n, double w);

}  // namespace quob::numerics

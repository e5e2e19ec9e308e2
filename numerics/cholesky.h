// Rank-tolerant Cholesky factorisation of packed symmetric matrices, with
// inverse factor, inverse, rank basis and reordered factor.
#pragma once
#include <cstdint>

namespace quob::numerics {

//! 1-based column of the first deficient pivot of the last CholeskyFactor call (0: none).
extern std::int64_t FirstDeficientColumn;

//! What CholeskyFactor reads and writes, by mode (see CholeskyFactor).
enum CholeskyMode : int {
  kCholeskyFactorOnly = 0,      //!< S -> L
  kCholeskyInverseFactor = 1,   //!< S -> L^-1
  kCholeskyInverse = 2,         //!< S -> S^-1
  kCholeskyInvertLower = 3,     //!< L -> L^-1
  kCholeskyStrictInverse = 4,   //!< S -> S^-1, strict pivot test
  kCholeskyStrictFactor = 5,    //!< S -> L, strict pivot test
  kCholeskyInverseFromLower = 6 //!< L^-1 -> S^-1
};

//! Factors (and inverts) the packed S (n) in place; returns the rank (modes
//! 0, 1, 2, 4, 5) or n (modes 3, 6); 0 for n = 0 or a missing diagonal element.
//! log_det receives the log-determinant of the full-rank part; r is an optional
//! packed reference matrix whose diagonal scales the pivot tests.
std::int64_t CholeskyFactor(double* s, std::int64_t n, int mode, double* log_det = nullptr,
                            const double* r = nullptr);

//! Strict factor of S inverted, rows of full rank first into P (n x n); flags[i] = 1
//! for the full-rank columns. Returns the rank.
std::int64_t CholeskyRankBasis(double* s, std::int64_t n, double* p, const double* r,
                               std::int64_t* flags);

//! Cholesky factor of S taken in the 1-based order into F (n x n); with scatter
//! the factor is put back into the source's ordering.
void OrderedCholesky(const double* s, std::int64_t n, double* f, const std::int64_t* order,
                     bool scatter);

}  // namespace quob::numerics

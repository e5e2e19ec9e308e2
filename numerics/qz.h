// Real generalised Schur (QZ) decomposition of the pencil (A, I), the count of
// stable roots and the reordering that moves the non-stable roots to the top.
#pragma once
#include <cstdint>

namespace quob::numerics {

//! Work record of one order n (and shock count k), from the temporary level.
struct QZWorkspace {
  double* Q;               //!< n x n left orthogonal factor
  double* Z;               //!< n x n right orthogonal factor
  double* S;               //!< n x n copy of A, becomes the quasi-triangular factor
  double* T;               //!< n x n, starts as I, becomes the triangular factor
  double* alphaR;          //!< n: generalised eigenvalues (alphaR + i alphaI) / beta
  double* alphaI;          //!< n
  double* beta;            //!< n
  double* work;            //!< max(n^2, 4n + 32): LAPACK work, shock covariance, products
  double* aux;             //!< n + 4: small work vector
  double* shockWork;       //!< k: work vector of the shock covariance product
  double* shockProduct;    //!< n x k: F'Q
  double* blockWork;       //!< 2n: running products of the Lyapunov solve
  std::int64_t* intWork;   //!< n + 6: permutations of the small LU systems
  std::int32_t* lapackIntWork;  //!< n + 6: LAPACK integer work
  std::int32_t* select;    //!< n: LAPACK selection; block map of the Lyapunov solve
  std::int16_t* flags;     //!< n: 1 = root not stable, 0 = stable
  std::int64_t stableCount;  //!< stable roots found by QZDecompose
  std::int64_t info;       //!< INFO of the last LAPACK call that failed (0: none)
  std::int64_t n;
  std::int64_t k;
};

//! Allocates every field for order n and k shocks.
void QZWorkspaceAlloc(std::int64_t n, std::int64_t k, QZWorkspace* workspace);

//! Schur form of (A, I) (A n x n is not changed); returns the number of roots of
//! modulus at most 0.999999, or -1 when LAPACK failed (its INFO in workspace.info).
std::int64_t QZDecompose(const double* a, std::int64_t n, QZWorkspace* workspace);

//! B (b x n, b the stable count) = rows spanning the stable left Schur subspace;
//! nothing for b = 0, the identity for b = n. Returns 0, or LAPACK's INFO of the
//! reordering (also kept in workspace.info), when B is not written.
std::int64_t QZReorder(double* b, std::int64_t n, QZWorkspace* workspace);

namespace qz_detail {
//! S = A, T = Q = Z = I, then the full generalised Schur form; 0 or LAPACK's INFO.
std::int64_t SchurForm(const double* a, std::int64_t n, QZWorkspace* ws);
//! Moves the roots with select = 1 to the leading block; 0 or LAPACK's INFO.
std::int64_t MoveSelectedToTop(std::int64_t n, QZWorkspace* ws);
}  // namespace qz_detail

}  // namespace quob::numerics

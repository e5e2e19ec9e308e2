// Symmetric eigenproblem: Householder tridiagonalisation and implicit QL.
#pragma once
#include <cstdint>

namespace quob::numerics {

//! Reduces the packed symmetric S (n) to tridiagonal form: diagonal d, subdiagonal
//! e (e[0] = 0) and the transformation in Z (n x n, handed on to TridiagonalQL).
void SymmetricTridiagonalize(const double* s, std::int64_t n, double* z, double* d, double* e);

//! Eigenvalues of the tridiagonal (d, e) into d in decreasing order, eigenvectors
//! into the columns of Z; 0, or l + 1 when eigenvalue l did not converge (1 when d or e is not finite).
std::int64_t TridiagonalQL(std::int64_t n, double* z, double* d, double* e);

}  // namespace quob::numerics

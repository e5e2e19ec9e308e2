// Kronecker products of packed symmetric matrices and the quadratic form of a
// G x G weight against vectors of G blocks: the building blocks of system covariances.
#pragma once
#include <cstdint>

namespace quob::estimation {

//! out (packed G k) = A (packed G) ⊗ B (packed k): out((i,a),(j,b)) = A_ij B_ab, equation-major.
void KroneckerPacked(const double* a, std::int64_t g, const double* b, std::int64_t k, double* out);
//! out (packed G k) += Q ⊗ X + (Q ⊗ X)', Q full G x G and X full k x k, both column-major.
void AddSymKronecker(double* out, const double* q, const double* x, std::int64_t g, std::int64_t k);
//! Sum over i >= j of C_ij (q_i . r_j + [i != j] q_j . r_i), C packed G, q and r G blocks of k.
double SystemQuadraticForm(const double* c, const double* q, const double* r, std::int64_t g, std::int64_t k);

}  // namespace quob::estimation

// Real singular-value decomposition (Golub-Reinsch).
#pragma once
#include <cstdint>

namespace quob::numerics {

//! A (m x n) = U diag(w) V' with U into A, singular values w (n) in decreasing
//! order and V (n x n); work holds n doubles. With m < n, A must have room for
//! n x n doubles and receives the n x n U of A padded with zero rows. Returns 0,
//! or the 1-based index of the first singular value whose iterations did not
//! converge (the decomposition is then not to be trusted); 1 when an entry of A is not finite.
std::int64_t SingularValueDecompose(double* a, std::int64_t m, std::int64_t n, double* w, double* v,
                                    double* work);

//! The decomposition for m >= n; result as SingularValueDecompose.
std::int64_t SVDCore(double* a, std::int64_t m, std::int64_t n, double* w, double* v, double* work);

}  // namespace quob::numerics

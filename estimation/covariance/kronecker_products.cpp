// Kronecker products over packed storage, lower triangle only.
#include "estimation/covariance/kronecker_products.h"

#include "numerics/packed_kernels.h"

namespace quob::estimation {

using numerics::PackedIndex;
using numerics::SymmetricAt;

// Builds system-sized symmetric matrices from an equation factor and a regressor factor, and
// evaluates the matching quadratic form without forming the product. KroneckerPacked overwrites
// its output while AddSymKronecker accumulates, so a base term has to be laid down before further
// terms are added. Both place element ((i,a),(j,b)) at row i*k+a, column j*k+b.
void KroneckerPacked(const double* a, std::int64_t g, const double* b, std::int64_t k, double* out) {
  for (std::int64_t i = 0; i < g; ++i)
    for (std::int64_t p = 0; p < k; ++p) {
      const std::int64_t row = i * k + p;
      double* dst = out + PackedIndex(row, 0);
      for (std::int64_t j = 0; j <= i; ++j) {
        const double aij = SymmetricAt(a, i, j);
        // Just the diagonal block is cut short: with k = 2, row 3 (i = 1, p = 1) writes columns 0
        // to 3, row 2 stops at column 2.
        const std::int64_t last = j == i ? p : k - 1;
        for (std::int64_t q = 0; q <= last; ++q) dst[j * k + q] = aij * SymmetricAt(b, p, q);
      }
    }
}

void AddSymKronecker(double* out, const double* q, const double* x, std::int64_t g, std::int64_t k) {
  for (std::int64_t i = 0; i < g; ++i)
    for (std::int64_t a = 0; a < k; ++a) {
      const std::int64_t row = i * k + a;
      double* dst = out + PackedIndex(row, 0);
      for (std::int64_t j = 0; j <= i; ++j) {
        const double qij = q[i + j * g], qji = q[j + i * g];
        const std::int64_t last = j == i ? a : k - 1;
        // Neither q nor x need be symmetric, since the transpose is added in the same pass; a
        // diagonal element therefore gains 2 * q_ii * x_aa.
        for (std::int64_t b = 0; b <= last; ++b) dst[j * k + b] += qij * x[a + b * k] + qji * x[b + a * k];
      }
    }
}

double SystemQuadraticForm(const double* c, const double* q, const double* r, std::int64_t g, std::int64_t k) {
  auto dot = [k](const double* u, const double* v) {
    double s = 0.0;
    for (std::int64_t a = 0; a < k; ++a) s += u[a] * v[a];
    return s;
  };
  double sum = 0.0;
  for (std::int64_t i = 0; i < g; ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      double term = dot(q + i * k, r + j * k);
      if (i != j) term += dot(q + j * k, r + i * k);
      sum += c[PackedIndex(i, j)] * term;
    }
  return sum;
}

}  // namespace quob::estimation

// Householder QR: DGEQR2 for R, DORG2R for the orthonormal Q.
#include "numerics/qr.h"

#include "numerics/lapack_decls.h"

namespace quob::numerics {

std::int64_t QRDecompose(const double* a, std::int64_t m, std::int64_t n, double* q, double* r,
                         double* tau, double* work) {
  // Checked here, with LAPACK's numbering, so that LAPACK prints nothing.
  if (m < 0) return -1;
  if (n < 0 || n > m) return -2;
  if (n == 0) return 0;
  const std::int64_t count = m * n;
  for (std::int64_t k = 0; k < count; ++k) r[k] = a[k];
  const Int im = static_cast<Int>(m), in = static_cast<Int>(n);
  Int info = 0;
  dgeqr2_(&im, &in, r, &im, tau, work, &info);
  if (info != 0) return info;
  for (std::int64_t k = 0; k < count; ++k) q[k] = r[k];
  dorg2r_(&im, &in, &in, q, &im, tau, work, &info);
  if (info != 0) return info;
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t i = j + 1; i < m; ++i) r[i + j * m] = 0.0;
  return 0;
}

}  // namespace quob::numerics

// Full-matrix products through BLAS (the grouping of the sums is free).
#include "numerics/dense_kernels.h"

#include "numerics/lapack_decls.h"
#include "numerics/vector_kernels.h"

namespace quob::numerics {

namespace {
// Forwards products of column-major matrices to BLAS, with each leading dimension equal to the row
// count, so arrays must be contiguous. Sizes and scalars go by address in the Fortran manner,
// which is why the constants are named objects. Products pass a zero beta and overwrite their
// output; the rank-k and outer-product updates add to what is there. An empty dimension returns
// before the output is touched.
constexpr double kOne = 1.0;
constexpr double kZero = 0.0;
constexpr Int kUnit = 1;
// Dimensions must fit in Int, the integer type of the BLAS interface.
Int I(std::int64_t v) { return static_cast<Int>(v); }
}  // namespace

double QuadraticFormFull(const double* a, const double* x, std::int64_t n) {
  double sum = 0.0;
  // Takes x_j times (column j)'x, so both triangles are read. For columns (1, 3), (2, 4) and x =
  // (1, 1): 4 + 6 = 10.
  for (std::int64_t j = 0; j < n; ++j) sum += x[j] * VectorDot(a + j * n, x, n);
  return sum;
}

void MultiplyVector(const double* a, const double* x, double* y, std::int64_t m, std::int64_t k) {
  if (m <= 0 || k <= 0) return;
  const Int im = I(m), ik = I(k);
  dgemv_("N", &im, &ik, &kOne, a, &im, x, &kUnit, &kZero, y, &kUnit, 1);
}

void MultiplyTVector(const double* a, const double* x, double* y, std::int64_t r, std::int64_t c) {
  if (r <= 0 || c <= 0) return;
  const Int ir = I(r), ic = I(c);
  dgemv_("T", &ir, &ic, &kOne, a, &ir, x, &kUnit, &kZero, y, &kUnit, 1);
}

void MultiplyMatrices(const double* a, const double* b, double* c, std::int64_t m, std::int64_t k,
                      std::int64_t n) {
  if (m <= 0 || k <= 0 || n <= 0) return;
  const Int im = I(m), ik = I(k), in = I(n);
  dgemm_("N", "N", &im, &in, &ik, &kOne, a, &im, b, &ik, &kZero, c, &im, 1, 1);
}

void MultiplyAtB(const double* a, const double* b, double* c, std::int64_t r, std::int64_t p,
                 std::int64_t q) {
  if (r <= 0 || p <= 0 || q <= 0) return;
  const Int ir = I(r), ip = I(p), iq = I(q);
  dgemm_("T", "N", &ip, &iq, &ir, &kOne, a, &ir, b, &ir, &kZero, c, &ip, 1, 1);
}

void MultiplyABt(const double* a, const double* b, double* c, std::int64_t m, std::int64_t k,
                 std::int64_t n) {
  if (m <= 0 || k <= 0 || n <= 0) return;
  const Int im = I(m), ik = I(k), in = I(n);
  // B is n x k and used transposed, so its leading dimension is n.
  dgemm_("N", "T", &im, &in, &ik, &kOne, a, &im, b, &in, &kZero, c, &im, 1, 1);
}

void SubtractRankKLower(double* s, const double* a, std::int64_t n, std::int64_t k) {
  if (n <= 0 || k <= 0) return;
  const Int in = I(n), ik = I(k);
  const double minus_one = -1.0;
  dsyrk_("L", "N", &in, &ik, &minus_one, a, &in, &kOne, s, &in, 1, 1);
}

void AddOuterProductFull(double* r, const double* u, const double* v, std::int64_t rows,
                         std::int64_t cols) {
  if (rows <= 0 || cols <= 0) return;
  const Int ir = I(rows), ic = I(cols);
  dger_(&ir, &ic, &kOne, u, &kUnit, v, &kUnit, r, &ir);
}

}  // namespace quob::numerics

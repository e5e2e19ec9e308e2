// Dense products of the Kalman engine, column-major. Small products run in a fixed
// order, so that their results do not depend on a BLAS kernel; a product whose three
// dimensions are all above kFixedOrderLimit goes through BLAS, whose last digits can
// move with the kernel.
#pragma once
#include <cstdint>
#include <vector>

#include "numerics/dense_kernels.h"

namespace quob::timeseries::kalman_la {

//! Largest dimension a product may have in every direction and still run in fixed order.
inline constexpr std::int64_t kFixedOrderLimit = 8;

inline bool ThroughBlas(std::int64_t r, std::int64_t inner, std::int64_t cols) {
  return r > kFixedOrderLimit && inner > kFixedOrderLimit && cols > kFixedOrderLimit;
}

inline void Identity(double* a, std::int64_t n) {
  for (std::int64_t i = 0; i < n * n; ++i) a[i] = 0.0;
  for (std::int64_t i = 0; i < n; ++i) a[i + i * n] = 1.0;
}
//! Full n x n from packed lower; with lower_only the upper triangle is zero.
inline void Unpack(const double* s, double* a, std::int64_t n, bool lower_only = false) {
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      const double v = s[i * (i + 1) / 2 + j];
      a[i + j * n] = v;
      a[j + i * n] = lower_only && i != j ? 0.0 : v;
    }
}
inline void Pack(const double* a, double* s, std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) s[i * (i + 1) / 2 + j] = a[i + j * n];
}
//! C (r x c) = A (r x inner) B (inner x c), in fixed order.
inline void MultiplyFullFixed(const double* a, const double* b, double* c, std::int64_t r, std::int64_t inner,
                         std::int64_t cols) {
  // Column by column over contiguous columns of A; each element sums over l in order.
  for (std::int64_t j = 0; j < cols; ++j) {
    double* cj = c + j * r;
    for (std::int64_t i = 0; i < r; ++i) cj[i] = 0.0;
    for (std::int64_t l = 0; l < inner; ++l) {
      const double blj = b[l + j * inner];
      const double* al = a + l * r;
      for (std::int64_t i = 0; i < r; ++i) cj[i] += al[i] * blj;
    }
  }
}
//! C (r x c) = A' B, A inner x r, B inner x c, in fixed order.
inline void CrossFullFixed(const double* a, const double* b, double* c, std::int64_t inner, std::int64_t r,
                      std::int64_t cols) {
  if (cols >= 4 && r >= 4) {
    // With several columns A is transposed once and the product taken column by column:
    // each element still sums its terms in the order of l, so the result is the same.
    thread_local std::vector<double> transposed;
    transposed.resize(static_cast<std::size_t>(r * inner));
    for (std::int64_t l = 0; l < inner; ++l)
      for (std::int64_t i = 0; i < r; ++i) transposed[static_cast<std::size_t>(i + l * r)] = a[l + i * inner];
    MultiplyFullFixed(transposed.data(), b, c, r, inner, cols);
    return;
  }
  for (std::int64_t j = 0; j < cols; ++j)
    for (std::int64_t i = 0; i < r; ++i) {
      double s = 0.0;
      for (std::int64_t l = 0; l < inner; ++l) s += a[l + i * inner] * b[l + j * inner];
      c[i + j * r] = s;
    }
}
//! C (r x c) = A B', A r x inner, B c x inner, in fixed order.
inline void MultiplyABtFixed(const double* a, const double* b, double* c, std::int64_t r, std::int64_t inner,
                        std::int64_t cols) {
  for (std::int64_t j = 0; j < cols; ++j) {
    double* cj = c + j * r;
    for (std::int64_t i = 0; i < r; ++i) cj[i] = 0.0;
    for (std::int64_t l = 0; l < inner; ++l) {
      const double bjl = b[j + l * cols];
      const double* al = a + l * r;
      for (std::int64_t i = 0; i < r; ++i) cj[i] += al[i] * bjl;
    }
  }
}
inline void MultiplyFull(const double* a, const double* b, double* c, std::int64_t r, std::int64_t inner,
                         std::int64_t cols) {
  if (ThroughBlas(r, inner, cols)) numerics::MultiplyMatrices(a, b, c, r, inner, cols);
  else MultiplyFullFixed(a, b, c, r, inner, cols);
}
inline void CrossFull(const double* a, const double* b, double* c, std::int64_t inner, std::int64_t r,
                      std::int64_t cols) {
  if (ThroughBlas(r, inner, cols)) numerics::MultiplyAtB(a, b, c, inner, r, cols);
  else CrossFullFixed(a, b, c, inner, r, cols);
}
inline void MultiplyABt(const double* a, const double* b, double* c, std::int64_t r, std::int64_t inner,
                        std::int64_t cols) {
  if (ThroughBlas(r, inner, cols)) numerics::MultiplyABt(a, b, c, r, inner, cols);
  else MultiplyABtFixed(a, b, c, r, inner, cols);
}
//! S (n x n) -= A A', A n x inner.
inline void SubtractOuterFull(double* s, const double* a, std::int64_t n, std::int64_t inner, double* work) {
  if (ThroughBlas(n, inner, n)) {
    numerics::MultiplyABt(a, a, work, n, inner, n);
    for (std::int64_t i = 0; i < n * n; ++i) s[i] -= work[i];
    return;
  }
  for (std::int64_t c = 0; c < n; ++c)
    for (std::int64_t r = 0; r < n; ++r) {
      double sum = 0.0;
      for (std::int64_t j = 0; j < inner; ++j) sum += a[r + j * n] * a[c + j * n];
      s[r + c * n] -= sum;
    }
}
//! S (n x n, symmetric) -= A A', A n x inner, the result exactly symmetric: through the
//! BLAS the lower triangle only, mirrored; else the full product, symmetrised.
inline void SubtractOuterSymmetric(double* s, const double* a, std::int64_t n, std::int64_t inner, double* work);
//! S (n x n) += A B', A and B n x inner.
inline void AddProductABt(double* s, const double* a, const double* b, std::int64_t n, std::int64_t inner,
                          double* work) {
  if (ThroughBlas(n, inner, n)) {
    numerics::MultiplyABt(a, b, work, n, inner, n);
    for (std::int64_t i = 0; i < n * n; ++i) s[i] += work[i];
    return;
  }
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t i = 0; i < n; ++i) {
      double sum = 0.0;
      for (std::int64_t l = 0; l < inner; ++l) sum += a[i + l * n] * b[j + l * n];
      s[i + j * n] += sum;
    }
}
inline void Symmetrize(double* a, std::int64_t n) {
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t i = j + 1; i < n; ++i) {
      const double v = 0.5 * (a[i + j * n] + a[j + i * n]);
      a[i + j * n] = v;
      a[j + i * n] = v;
    }
}

inline void SubtractOuterSymmetric(double* s, const double* a, std::int64_t n, std::int64_t inner, double* work) {
  if (!ThroughBlas(n, inner, n)) {
    SubtractOuterFull(s, a, n, inner, work);
    Symmetrize(s, n);
    return;
  }
  numerics::SubtractRankKLower(s, a, n, inner);
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t i = j + 1; i < n; ++i) s[j + i * n] = s[i + j * n];
}

}  // namespace quob::timeseries::kalman_la

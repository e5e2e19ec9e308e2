// The general dense inverse by order: Gauss-Jordan, or LAPACK's LU of the transpose.
#include "numerics/dense_inverse.h"

#include <cmath>
#include <cstddef>

#include "numerics/lapack_decls.h"
#include "numerics/lu.h"
#include "runtime/memory/memory_manager.h"

namespace quob::numerics {
namespace {

constexpr double kPivotFloor = 1e-11;  // the Gauss-Jordan threshold

// b = a' for n x n column-major arrays, in tiles so that both sides stay in the cache.
void Transpose(const double* a, double* b, std::int64_t n) {
  constexpr std::int64_t kTile = 32;
  for (std::int64_t j0 = 0; j0 < n; j0 += kTile)
    for (std::int64_t i0 = 0; i0 < n; i0 += kTile)
      for (std::int64_t j = j0; j < j0 + kTile && j < n; ++j)
        for (std::int64_t i = i0; i < i0 + kTile && i < n; ++i) b[j + i * n] = a[i + j * n];
}

}  // namespace

std::int64_t DenseInvert(double* a, std::int64_t n) {
  if (n <= 0) return 0;
  if (n < kBlockedInverseOrder) {
    auto* perm = static_cast<std::int64_t*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n)));
    auto* work = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(2 * n)));
    return GaussJordanInvert(a, n, perm, work);
  }
  const auto order = static_cast<lapack::Int>(n);
  const auto cells = static_cast<std::size_t>(n * n);
  auto* t = static_cast<double*>(runtime::MemAllocTemp8(cells));
  auto* pivots = static_cast<lapack::Int*>(runtime::MemAllocTempBytes(static_cast<std::size_t>(n) * sizeof(lapack::Int)));
  Transpose(a, t, n);
  lapack::Int info = 0;
  dgetrf_(&order, &order, t, &order, pivots, &info);
  // The first pivot below the threshold (a NaN pivot too) fails, as in Gauss-Jordan.
  for (std::int64_t i = 0; i < n; ++i)
    if (!(std::fabs(t[i + i * n]) >= kPivotFloor)) return i + 1;
  // A' X = I solved with the factors (X is the transpose of A's inverse): two triangular
  // solves with n right-hand sides, which share out over the BLAS's threads, where forming
  // the inverse of the factors in place (dgetri) gains nothing from them.
  auto* x = static_cast<double*>(runtime::MemAllocTemp8(cells));
  for (std::size_t k = 0; k < cells; ++k) x[k] = 0.0;
  for (std::int64_t i = 0; i < n; ++i) x[i + i * n] = 1.0;
  dgetrs_("N", &order, &order, t, &order, pivots, x, &order, &info, 1);
  if (info != 0) return info;
  Transpose(x, a, n);
  return 0;
}

}  // namespace quob::numerics

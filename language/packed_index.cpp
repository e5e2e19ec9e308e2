// Packed-storage routines.
#include "language/packed_index.h"

#include <cmath>
#include <cstring>

namespace quob::language {

// Converts between packed lower-triangle, full and transposed layouts, builds identities and
// sweeps a matrix on one pivot. Full arrays are column-major, so element (i, j) is at j * n + i,
// while the packed form runs row by row. The routines write into buffers the caller has already
// sized.
std::int64_t PackedRow(std::int64_t k) {
  // The excess over 0.5 keeps the last index of a row, where the root is exact, in its row.
  return static_cast<std::int64_t>(std::sqrt(8.0 * static_cast<double>(k) + 9.0) / 2.0 - 0.5000000001);
}

std::int64_t PackedColumn(std::int64_t k) {
  const std::int64_t i = PackedRow(k);
  // Rows before i hold i(i + 1)/2 elements. For k = 4 the row is 2, three elements precede it, and
  // the column is 1.
  return k - i * (i + 1) / 2;
}

void TransposeCopy(const void* src, void* dst, std::int64_t rows, std::int64_t cols) {
  const auto* s = static_cast<const unsigned char*>(src);
  auto* d = static_cast<unsigned char*>(dst);
  // Elements move as raw 8-byte words, so their type does not matter. The buffers must not
  // overlap, since a write could replace an element not yet read.
  for (std::int64_t j = 0; j < cols; ++j)
    for (std::int64_t i = 0; i < rows; ++i) std::memcpy(d + (i * cols + j) * 8, s + (j * rows + i) * 8, 8);
}

void UnpackSymmetric(const double* packed, double* full, std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) full[j * n + i] = full[i * n + j] = packed[PackedIndex(i, j)];
}

void PackSymmetricBlock(const double* full, double* packed, std::int64_t n, std::int64_t leading,
                        std::int64_t offset) {
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j)
      packed[PackedIndex(i, j)] = full[(offset + j) * leading + offset + i];
}

void PackedIdentity(double* out, std::int64_t n) {
  for (std::int64_t k = 0; k < n * (n + 1) / 2; ++k) out[k] = 0.0;
  for (std::int64_t i = 0; i < n; ++i) out[PackedIndex(i, i)] = 1.0;
}

void SquareIdentity(double* out, std::int64_t n) {
  for (std::int64_t k = 0; k < n * n; ++k) out[k] = 0.0;
  for (std::int64_t i = 0; i < n; ++i) out[i * n + i] = 1.0;
}

bool SweepPivot(double* result, const double* a, std::int64_t n, std::int64_t k) {
  if (k < 0 || k >= n) return false;
  if (result != a) std::memcpy(result, a, static_cast<std::size_t>(n * n) * sizeof(double));
  double* r = result;
  auto at = [r, n](std::int64_t i, std::int64_t j) -> double& { return r[j * n + i]; };
  const double p = at(k, k);
  // Written as a negated comparison so that negative and NaN pivots count as zero too.
  const bool zero = !(p > 1e-20);
  const double d = zero ? 0.0 : 1.0 / p;
  at(k, k) = d;
  for (std::int64_t i = 0; i < n; ++i) {
    if (i == k) continue;
    at(i, k) = -d * at(i, k);
    at(k, i) = d * at(k, i);
  }
  for (std::int64_t j = 0; j < n; ++j) {
    if (j == k) continue;
    // Row and column k are already scaled, so the product equals -a(i,k) * a(k,j) / p. Sweeping [2
    // 4; 4 10] on k = 0 gives 10 + 2 * (-2) * 2 = 2 in the last cell.
    for (std::int64_t i = 0; i < n; ++i)
      if (i != k) at(i, j) += p * at(i, k) * at(k, j);
  }
  return zero;
}

}  // namespace quob::language

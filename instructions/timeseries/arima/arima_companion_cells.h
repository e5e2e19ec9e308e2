// The companion filter's variance cells: the lower triangle kept by diagonals, and the
// build attribute that gives its loops the wider vector units.
#pragma once
#include <cstdint>

namespace quob::timeseries {

// The companion filter is built for the wider vector units too, the one that suits the
// processor chosen at run time, with its variance steps inlined; each element still takes
// the same operations in the same order (nothing is fused), so the results do not change.
// The thread sanitizer starts after the load-time resolver of the clones would run, so its
// build takes the one plain version.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define QUOB_WIDE_VECTORS __attribute__((target_clones("avx2", "default"), optimize("tree-loop-vectorize", "vect-cost-model=dynamic")))
#else
#define QUOB_WIDE_VECTORS
#endif

// Diagonal d (the elements (j + d, j)) at DiagonalStart(r, d) .. + r - d - 1, then one free
// cell, so that the shift of T P T' reads every element one cell on, and the free cell
// feeds it the new last row.
constexpr std::int64_t DiagonalStart(std::int64_t r, std::int64_t d) { return d * (r + 1) - d * (d - 1) / 2; }
constexpr std::int64_t DiagonalCell(std::int64_t r, std::int64_t i, std::int64_t j) {
  return i >= j ? DiagonalStart(r, i - j) + j : DiagonalStart(r, j - i) + i;
}

// One step of the variance on the diagonal cells: next = (P shifted + Q) - c c' / f with c
// the first column of the shifted P + Q, each element as Pp - Pp_i0 Pp_j0 / f.
inline __attribute__((always_inline)) void DiagonalUpdate(std::int64_t size, const double* __restrict P,
                                                           const double* __restrict noise,
                                                           const double* __restrict products, double f,
                                                           double* __restrict next) {
  for (std::int64_t k = 0; k < size; ++k) next[k] = (P[k + 1] + noise[k]) - products[k] / f;
}

}  // namespace quob::timeseries

// The row operations of a tableau exchange: the pivot row divided by the pivot, and another
// row less the pivot row times that row's element in the pivot column.
#pragma once
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quob::estimation {

//! row[i] /= p for i in [from, to), two elements to a vector.
inline void DivideRowRange(double* row, double p, std::int64_t from, std::int64_t to) {
  std::int64_t i = from;
#if defined(__SSE2__)
  const __m128d d = _mm_set1_pd(p);
  for (; i + 2 <= to; i += 2) _mm_storeu_pd(row + i, _mm_div_pd(_mm_loadu_pd(row + i), d));
#endif
  for (; i < to; ++i) row[i] /= p;
}

//! row[i] -= q[i] * f for i in [from, to): each element takes q * f off once, and one
//! whose q is 0 keeps its value (it takes off +0, which leaves every value as it was).
inline void EliminateRowRange(double* row, const double* q, double f, std::int64_t from, std::int64_t to) {
  std::int64_t i = from;
#if defined(__SSE2__)
  const __m128d fv = _mm_set1_pd(f), zero = _mm_setzero_pd();
  for (; i + 2 <= to; i += 2) {
    const __m128d qv = _mm_loadu_pd(q + i);
    const __m128d take = _mm_and_pd(_mm_mul_pd(qv, fv), _mm_cmpneq_pd(qv, zero));
    _mm_storeu_pd(row + i, _mm_sub_pd(_mm_loadu_pd(row + i), take));
  }
#endif
  for (; i < to; ++i)
    if (q[i] != 0.0) row[i] -= q[i] * f;
}

}  // namespace quob::estimation

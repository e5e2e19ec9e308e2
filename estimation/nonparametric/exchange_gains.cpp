// Gains of the basis exchanges: the sums of weights of the ratios above, below and near
// zero along each row.
#include "estimation/nonparametric/exchange_gains.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace quob::estimation {
namespace {

double Gain(double p, double m, double a, double bb) {
  return m - p > 0.0 ? (m - p - a) / (m + p + a) : (p - m - bb) / (m + p + bb);
}

#if defined(__SSE2__)
// Two rows in the lanes of one vector; comparisons give all-ones lanes where true, and
// and-ing with such a mask keeps a term or makes it +0.
struct Lanes {
  __m128d p, m, a, b;
};

inline void Accumulate(Lanes& s, __m128d v, __m128d r, __m128d f, __m128d up, __m128d down) {
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
  const __m128d zero = _mm_setzero_pd();
  const __m128d av = _mm_and_pd(v, magnitude);
  const __m128d t = _mm_andnot_pd(_mm_cmpeq_pd(v, zero), _mm_div_pd(r, v));
  const __m128d big = _mm_cmpge_pd(_mm_and_pd(t, magnitude), _mm_set1_pd(1e-9));
  const __m128d pos = _mm_cmpgt_pd(t, zero);
  const __m128d w = _mm_mul_pd(av, f);
  s.p = _mm_add_pd(s.p, _mm_and_pd(w, _mm_and_pd(big, pos)));
  s.m = _mm_add_pd(s.m, _mm_and_pd(w, _mm_andnot_pd(pos, big)));
  const __m128d nonneg = _mm_cmpge_pd(v, zero);
  const __m128d ta = _mm_mul_pd(up, av), tb = _mm_mul_pd(down, av);
  const __m128d to_a = _mm_or_pd(_mm_and_pd(nonneg, ta), _mm_andnot_pd(nonneg, tb));
  const __m128d to_b = _mm_or_pd(_mm_and_pd(nonneg, tb), _mm_andnot_pd(nonneg, ta));
  s.a = _mm_add_pd(s.a, _mm_andnot_pd(big, to_a));
  s.b = _mm_add_pd(s.b, _mm_andnot_pd(big, to_b));
}

// The gains of rows r0 and r1 (lanes of one vector) and, with kFour, of rows r2 and r3.
template <bool kFour>
void Rows(const double* r0, const double* r1, const double* r2, const double* r3, const double* residual,
          std::int64_t n, double tau, double* gains) {
  const __m128d up = _mm_set1_pd(tau), down = _mm_set1_pd(1.0 - tau);
  Lanes s0{_mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd()}, s1 = s0;
  for (std::int64_t j = 0; j < n; ++j) {
    const double rj = residual[j];
    const __m128d r = _mm_set1_pd(rj), f = rj <= 0.0 ? down : up;
    Accumulate(s0, _mm_set_pd(r1[j], r0[j]), r, f, up, down);
    if constexpr (kFour) Accumulate(s1, _mm_set_pd(r3[j], r2[j]), r, f, up, down);
  }
  double p[4], m[4], a[4], b[4];
  _mm_storeu_pd(p, s0.p);
  _mm_storeu_pd(p + 2, s1.p);
  _mm_storeu_pd(m, s0.m);
  _mm_storeu_pd(m + 2, s1.m);
  _mm_storeu_pd(a, s0.a);
  _mm_storeu_pd(a + 2, s1.a);
  _mm_storeu_pd(b, s0.b);
  _mm_storeu_pd(b + 2, s1.b);
  for (int i = 0; i < (kFour ? 4 : 2); ++i) gains[i] = Gain(p[i], m[i], a[i], b[i]);
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// Eight rows at a time, four to a 256-bit vector, where the processor has AVX2; the same
// operations lane by lane as the two-lane form (no fused multiply-add is enabled).
__attribute__((target("avx2"))) void EightRows(const double* const* rows, const double* residual, std::int64_t n,
                                                double tau, double* gains) {
  const __m256d up = _mm256_set1_pd(tau), down = _mm256_set1_pd(1.0 - tau);
  const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffff));
  const __m256d zero = _mm256_setzero_pd(), near = _mm256_set1_pd(1e-9);
  __m256d p[2] = {zero, zero}, m[2] = {zero, zero}, a[2] = {zero, zero}, b[2] = {zero, zero};
  for (std::int64_t j = 0; j < n; ++j) {
    const double rj = residual[j];
    const __m256d r = _mm256_set1_pd(rj), f = rj <= 0.0 ? down : up;
    for (int g = 0; g < 2; ++g) {
      const double* const* q = rows + 4 * g;
      const __m256d v = _mm256_set_pd(q[3][j], q[2][j], q[1][j], q[0][j]);
      const __m256d av = _mm256_and_pd(v, magnitude);
      const __m256d t = _mm256_andnot_pd(_mm256_cmp_pd(v, zero, _CMP_EQ_OQ), _mm256_div_pd(r, v));
      const __m256d big = _mm256_cmp_pd(_mm256_and_pd(t, magnitude), near, _CMP_GE_OQ);
      const __m256d pos = _mm256_cmp_pd(t, zero, _CMP_GT_OQ);
      const __m256d w = _mm256_mul_pd(av, f);
      p[g] = _mm256_add_pd(p[g], _mm256_and_pd(w, _mm256_and_pd(big, pos)));
      m[g] = _mm256_add_pd(m[g], _mm256_and_pd(w, _mm256_andnot_pd(pos, big)));
      const __m256d nonneg = _mm256_cmp_pd(v, zero, _CMP_GE_OQ);
      const __m256d ta = _mm256_mul_pd(up, av), tb = _mm256_mul_pd(down, av);
      a[g] = _mm256_add_pd(a[g], _mm256_andnot_pd(big, _mm256_blendv_pd(tb, ta, nonneg)));
      b[g] = _mm256_add_pd(b[g], _mm256_andnot_pd(big, _mm256_blendv_pd(ta, tb, nonneg)));
    }
  }
  double sp[8], sm[8], sa[8], sb[8];
  for (int g = 0; g < 2; ++g) {
    _mm256_storeu_pd(sp + 4 * g, p[g]);
    _mm256_storeu_pd(sm + 4 * g, m[g]);
    _mm256_storeu_pd(sa + 4 * g, a[g]);
    _mm256_storeu_pd(sb + 4 * g, b[g]);
  }
  for (int i = 0; i < 8; ++i) gains[i] = Gain(sp[i], sm[i], sa[i], sb[i]);
}

bool HaveAvx2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}
#endif

}  // namespace

void ExchangeGainsByRow(const double* t, std::int64_t width, std::int64_t k, const double* residual,
                        std::int64_t n, double tau, double* gains) {
  for (std::int64_t b = 0; b < k; ++b) {
    const double* v = t + b * width;
    double p = 0, m = 0, a = 0, bb = 0;
    for (std::int64_t j = 0; j < n; ++j) {
      const double vj = v[j], rj = residual[j], av = std::fabs(vj);
      const double tj = vj == 0.0 ? 0.0 : rj / vj;
      if (std::fabs(tj) >= 1e-9) {
        const double w = av * (rj <= 0.0 ? 1.0 - tau : tau);
        (tj > 0.0 ? p : m) += w;
      } else if (vj >= 0.0) {
        a += tau * av;
        bb += (1.0 - tau) * av;
      } else {
        a += (1.0 - tau) * av;
        bb += tau * av;
      }
    }
    gains[b] = Gain(p, m, a, bb);
  }
}

void ExchangeGains(const double* t, std::int64_t width, std::int64_t k, const double* residual, std::int64_t n,
                   double tau, double* gains) {
#if defined(__SSE2__)
  // Every sum starts at +0 and takes non-negative terms, so adding +0 for the terms a
  // row does not take leaves it as it was.
  std::int64_t b = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  if (HaveAvx2())
    for (; b + 8 <= k; b += 8) {
      const double* rows[8];
      for (int i = 0; i < 8; ++i) rows[i] = t + (b + i) * width;
      EightRows(rows, residual, n, tau, gains + b);
    }
#endif
  for (; b + 4 <= k; b += 4)
    Rows<true>(t + b * width, t + (b + 1) * width, t + (b + 2) * width, t + (b + 3) * width, residual, n, tau, gains + b);
  // The rows left fill the lanes over with copies of the last row.
  double rest[4];
  const double* last = t + (k - 1) * width;
  if (k - b == 3) Rows<true>(t + b * width, t + (b + 1) * width, last, last, residual, n, tau, rest);
  else if (k - b >= 1) Rows<false>(t + b * width, last, nullptr, nullptr, residual, n, tau, rest);
  for (std::int64_t i = 0; b + i < k; ++i) gains[b + i] = rest[i];
#else
  ExchangeGainsByRow(t, width, k, residual, n, tau, gains);
#endif
}

}  // namespace quob::estimation

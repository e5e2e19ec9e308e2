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

// Four sums of four rows gathered into lanes, and stored back.
#if defined(__SSE2__)
inline __m128d Lane2(const GainSums* s0, const GainSums* s1, double GainSums::*field) {
  return _mm_set_pd(s1->*field, s0->*field);
}
inline void Store2(__m128d x, GainSums* s0, GainSums* s1, double GainSums::*field) {
  double lanes[2];
  _mm_storeu_pd(lanes, x);
  s0->*field = lanes[0];
  s1->*field = lanes[1];
}
#endif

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

// The sums of rows r0 and r1 (lanes of one vector) and, with kFour, of rows r2 and r3, over
// observations [from, to).
template <bool kFour>
void Rows(const double* r0, const double* r1, const double* r2, const double* r3, const double* residual,
          std::int64_t from, std::int64_t to, double tau, GainSums* const* sums) {
  const __m128d up = _mm_set1_pd(tau), down = _mm_set1_pd(1.0 - tau);
  Lanes s0{Lane2(sums[0], sums[1], &GainSums::p), Lane2(sums[0], sums[1], &GainSums::m),
           Lane2(sums[0], sums[1], &GainSums::a), Lane2(sums[0], sums[1], &GainSums::b)};
  Lanes s1{_mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd()};
  if constexpr (kFour)
    s1 = {Lane2(sums[2], sums[3], &GainSums::p), Lane2(sums[2], sums[3], &GainSums::m),
          Lane2(sums[2], sums[3], &GainSums::a), Lane2(sums[2], sums[3], &GainSums::b)};
  for (std::int64_t j = from; j < to; ++j) {
    // The factor of the residual's sign picked by a mask, not a branch on it.
    const __m128d r = _mm_set1_pd(residual[j]), nonpositive = _mm_cmple_pd(r, _mm_setzero_pd());
    const __m128d f = _mm_or_pd(_mm_and_pd(nonpositive, down), _mm_andnot_pd(nonpositive, up));
    Accumulate(s0, _mm_set_pd(r1[j], r0[j]), r, f, up, down);
    if constexpr (kFour) Accumulate(s1, _mm_set_pd(r3[j], r2[j]), r, f, up, down);
  }
  Store2(s0.p, sums[0], sums[1], &GainSums::p);
  Store2(s0.m, sums[0], sums[1], &GainSums::m);
  Store2(s0.a, sums[0], sums[1], &GainSums::a);
  Store2(s0.b, sums[0], sums[1], &GainSums::b);
  if constexpr (kFour) {
    Store2(s1.p, sums[2], sums[3], &GainSums::p);
    Store2(s1.m, sums[2], sums[3], &GainSums::m);
    Store2(s1.a, sums[2], sums[3], &GainSums::a);
    Store2(s1.b, sums[2], sums[3], &GainSums::b);
  }
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// Eight rows at a time, four to a 256-bit vector, where the processor has AVX2; the same
// operations lane by lane as the two-lane form (no fused multiply-add is enabled).
__attribute__((target("avx2"))) void EightRows(const double* const* rows, const double* residual, std::int64_t from,
                                                std::int64_t to, double tau, GainSums* sums) {
  const __m256d up = _mm256_set1_pd(tau), down = _mm256_set1_pd(1.0 - tau);
  const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffff));
  const __m256d zero = _mm256_setzero_pd(), near = _mm256_set1_pd(1e-9);
  __m256d p[2], m[2], a[2], b[2];
  for (int g = 0; g < 2; ++g) {
    const GainSums* s = sums + 4 * g;
    p[g] = _mm256_set_pd(s[3].p, s[2].p, s[1].p, s[0].p);
    m[g] = _mm256_set_pd(s[3].m, s[2].m, s[1].m, s[0].m);
    a[g] = _mm256_set_pd(s[3].a, s[2].a, s[1].a, s[0].a);
    b[g] = _mm256_set_pd(s[3].b, s[2].b, s[1].b, s[0].b);
  }
  for (std::int64_t j = from; j < to; ++j) {
    const __m256d r = _mm256_set1_pd(residual[j]);
    const __m256d f = _mm256_blendv_pd(up, down, _mm256_cmp_pd(r, zero, _CMP_LE_OQ));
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
  for (int i = 0; i < 8; ++i) sums[i] = {sp[i], sm[i], sa[i], sb[i]};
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

double GainOf(const GainSums& sums) { return Gain(sums.p, sums.m, sums.a, sums.b); }

void AccumulateGains(const double* const* rows, std::int64_t count, const double* residual, std::int64_t from,
                     std::int64_t to, double tau, GainSums* sums) {
  if (count < 1 || to <= from) return;
#if defined(__SSE2__)
  // Every sum starts at +0 and takes non-negative terms, so adding +0 for the terms a
  // row does not take leaves it as it was.
  std::int64_t b = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  if (HaveAvx2())
    for (; b + 8 <= count; b += 8) EightRows(rows + b, residual, from, to, tau, sums + b);
#endif
  for (; b + 4 <= count; b += 4) {
    GainSums* four[4] = {sums + b, sums + b + 1, sums + b + 2, sums + b + 3};
    Rows<true>(rows[b], rows[b + 1], rows[b + 2], rows[b + 3], residual, from, to, tau, four);
  }
  // The rows left fill the lanes over with copies of the last row, summed into scratch.
  GainSums spare[3] = {sums[count - 1], sums[count - 1], sums[count - 1]};
  const double* last = rows[count - 1];
  if (count - b == 3) {
    GainSums* four[4] = {sums + b, sums + b + 1, sums + b + 2, spare};
    Rows<true>(rows[b], rows[b + 1], rows[b + 2], last, residual, from, to, tau, four);
  } else if (count - b == 2) {
    GainSums* two[2] = {sums + b, sums + b + 1};
    Rows<false>(rows[b], rows[b + 1], nullptr, nullptr, residual, from, to, tau, two);
  } else if (count - b == 1) {
    GainSums* two[2] = {sums + b, spare};
    Rows<false>(rows[b], last, nullptr, nullptr, residual, from, to, tau, two);
  }
#else
  for (std::int64_t b = 0; b < count; ++b) {
    GainSums& s = sums[b];
    const double* v = rows[b];
    for (std::int64_t j = from; j < to; ++j) {
      const double vj = v[j], rj = residual[j], av = std::fabs(vj);
      const double tj = vj == 0.0 ? 0.0 : rj / vj;
      if (std::fabs(tj) >= 1e-9) {
        const double w = av * (rj <= 0.0 ? 1.0 - tau : tau);
        (tj > 0.0 ? s.p : s.m) += w;
      } else if (vj >= 0.0) {
        s.a += tau * av;
        s.b += (1.0 - tau) * av;
      } else {
        s.a += (1.0 - tau) * av;
        s.b += tau * av;
      }
    }
  }
#endif
}

void ExchangeGains(const double* t, std::int64_t width, std::int64_t k, const double* residual, std::int64_t n,
                   double tau, double* gains) {
  // A handful of rows at a time, their pointers and sums on the stack.
  constexpr std::int64_t kBatch = 16;
  for (std::int64_t from = 0; from < k; from += kBatch) {
    const std::int64_t count = std::min(kBatch, k - from);
    const double* rows[kBatch];
    GainSums sums[kBatch];
    for (std::int64_t i = 0; i < count; ++i) rows[i] = t + (from + i) * width;
    AccumulateGains(rows, count, residual, 0, n, tau, sums);
    for (std::int64_t i = 0; i < count; ++i) gains[from + i] = GainOf(sums[i]);
  }
}

}  // namespace quob::estimation

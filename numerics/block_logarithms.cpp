// Logarithms four at a time: x = 2^k z with z in [0.6875, 1.375), z split into 128 intervals
// of centre c, and log x = k ln 2 + log c + log1p(r) with r = z/c - 1 formed exactly by a
// fused multiply-add. The sums keep their rounding errors, so the result is a double h and a
// remainder l with the logarithm within about 2^-60 |h| of h + l. Where |l| is below 15/32
// of a unit in the last place of h, every logarithm within 0.53 units of the true value
// (std::log's is within 0.52) rounds to h; elsewhere (one value in 16) std::log is asked.
// Where the processor lacks AVX2 and FMA, or splits their 256-bit operations in two, every
// value goes to std::log.
#include "numerics/block_logarithms.h"

#include <bit>
#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
#define QUOB_BLOCK_LOG_KERNEL 1
#endif

namespace quob::numerics {
namespace {

#if defined(QUOB_BLOCK_LOG_KERNEL)

constexpr int kBits = 7;
constexpr int kCount = 1 << kBits;
constexpr std::uint64_t kOffset = 0x3fe6000000000000ULL;  // 0.6875, the start of z's range

// An interval's row: 1/c, log c as two doubles, and a free cell (a row is one vector load).
struct alignas(32) LogRow {
  double invc, logc_hi, logc_lo, unused;
};
struct LogTable {
  LogRow rows[kCount];
};

// 1/c and log c as a sum of two doubles (from the extended-precision logarithm, within about
// 2^-63 of log c). The two intervals beside 1 take c = 1, so that near 1 the logarithm is
// log1p(z - 1) with z - 1 exact and nothing to cancel.
const LogTable& Table() {
  static const LogTable table = [] {
    LogTable t{};
    for (int i = 0; i < kCount; ++i) {
      const double lo = std::bit_cast<double>(kOffset + (static_cast<std::uint64_t>(i) << (52 - kBits)));
      const double hi = std::bit_cast<double>(kOffset + (static_cast<std::uint64_t>(i + 1) << (52 - kBits)));
      const bool beside_one = lo == 1.0 || hi == 1.0;
      const double invc = beside_one ? 1.0 : 1.0 / (0.5 * (lo + hi));
      const long double logc = beside_one ? 0.0L : -std::log(static_cast<long double>(invc));
      const auto logc_hi = static_cast<double>(logc);
      t.rows[i] = {invc, logc_hi, static_cast<double>(logc - static_cast<long double>(logc_hi)), 0.0};
    }
    return t;
  }();
  return table;
}

#define QUOB_AVX2_FMA __attribute__((target("avx2,fma")))

QUOB_AVX2_FMA inline void TwoSum(__m256d a, __m256d b, __m256d& s, __m256d& e) {
  s = _mm256_add_pd(a, b);
  const __m256d bb = _mm256_sub_pd(s, a);
  e = _mm256_add_pd(_mm256_sub_pd(a, _mm256_sub_pd(s, bb)), _mm256_sub_pd(b, bb));
}

// A group of four whose values (the bits of `asked`) go to std::log, with its inputs (which
// the results may have overwritten).
struct Pending {
  double x[4];
  std::int64_t i;
  int asked;
};
constexpr int kPending = 64;

void TakePending(double* out, const Pending* pending, int count) {
  for (int p = 0; p < count; ++p)
    for (int j = 0; j < 4; ++j)
      if ((pending[p].asked >> j) & 1) out[pending[p].i + j] = std::log(pending[p].x[j]);
}

QUOB_AVX2_FMA void WideLogarithms(const double* x, double* out, std::int64_t n) {
  const LogTable& t = Table();
  Pending pending[kPending];
  int count = 0;
  const __m256i offset = _mm256_set1_epi64x(static_cast<long long>(kOffset));
  const __m256i exponent_field = _mm256_set1_epi64x(static_cast<long long>(0xfff0000000000000ULL));
  const __m256i exponent_bits = _mm256_set1_epi64x(0x7ff0000000000000LL);
  const __m256i mantissa_bits = _mm256_set1_epi64x(0x000fffffffffffffLL);
  const __m256i below_normal = _mm256_set1_epi64x(0x000fffffffffffffLL);  // the largest subnormal's bits
  const __m256i k_bias = _mm256_set1_epi64x(0x4000000000000000LL);        // 1024 * 2^52
  const __m256i two52_bits = _mm256_set1_epi64x(0x4330000000000000LL);    // 2^52
  const __m256d two52_k_bias = _mm256_set1_pd(0x1p52 + 1024.0);
  const __m256d one = _mm256_set1_pd(1.0), minus_half = _mm256_set1_pd(-0.5);
  const __m256d ln2_hi = _mm256_set1_pd(0x1.62e42feep-1);  // 33 bits: k ln2_hi is exact
  const __m256d ln2_lo = _mm256_set1_pd(0x1.a39ef35793c76p-33);
  const __m256d margin = _mm256_set1_pd(0x1p-52 * 0.46875);
  const __m256d sign = _mm256_set1_pd(-0.0);
  for (std::int64_t i = 0; i + 4 <= n; i += 4) {
    const __m256d xv = _mm256_loadu_pd(x + i);
    const __m256i ix = _mm256_castpd_si256(xv);
    // Positive normal finite values only (as signed integers, 0x0010... <= ix < 0x7ff0...).
    const __m256i normal = _mm256_and_si256(_mm256_cmpgt_epi64(ix, below_normal), _mm256_cmpgt_epi64(exponent_bits, ix));
    const __m256i tmp = _mm256_sub_epi64(ix, offset);
    // k = tmp >> 52 (arithmetic): (tmp + 1024 * 2^52) >> 52 (logical) is k + 1024, below 2^12.
    const __m256i k_biased = _mm256_srli_epi64(_mm256_add_epi64(tmp, k_bias), 52);
    const __m256d kd = _mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(k_biased, two52_bits)), two52_k_bias);
    const __m256d z = _mm256_castsi256_pd(_mm256_sub_epi64(ix, _mm256_and_si256(tmp, exponent_field)));
    // The four values' rows, turned into a vector of each column (loads and shuffles cost
    // less than gathers).
    const double* row[4];
    for (int j = 0; j < 4; ++j)
      row[j] = &t.rows[((std::bit_cast<std::uint64_t>(x[i + j]) - kOffset) >> (52 - kBits)) & (kCount - 1)].invc;
    const __m256d r0 = _mm256_load_pd(row[0]), r1 = _mm256_load_pd(row[1]);
    const __m256d r2 = _mm256_load_pd(row[2]), r3 = _mm256_load_pd(row[3]);
    const __m256d t0 = _mm256_unpacklo_pd(r0, r1), t1 = _mm256_unpackhi_pd(r0, r1);
    const __m256d t2 = _mm256_unpacklo_pd(r2, r3), t3 = _mm256_unpackhi_pd(r2, r3);
    const __m256d invc = _mm256_permute2f128_pd(t0, t2, 0x20);
    const __m256d logc_lo = _mm256_permute2f128_pd(t0, t2, 0x31);
    const __m256d logc_hi = _mm256_permute2f128_pd(t1, t3, 0x20);
    // r = z/c - 1 = rh + re exactly (z/c is within 2^-7 of 1, so p - 1 is exact).
    const __m256d p = _mm256_mul_pd(z, invc);
    const __m256d re = _mm256_fmsub_pd(z, invc, p);
    const __m256d rh = _mm256_sub_pd(p, one);
    // -r^2/2 = qh + ql, leaving out re^2/2 (below 2^-106).
    const __m256d rr = _mm256_mul_pd(rh, rh);
    const __m256d qh = _mm256_mul_pd(minus_half, rr);
    const __m256d ql = _mm256_fnmadd_pd(rh, re, _mm256_mul_pd(minus_half, _mm256_fmsub_pd(rh, rh, rr)));
    // r^3 (1/3 - r/4 + r^2/5 - ... + r^6/9); the next term is below 2^-65 |r|.
    __m256d poly = _mm256_set1_pd(1.0 / 9);
    poly = _mm256_fmadd_pd(poly, rh, _mm256_set1_pd(-1.0 / 8));
    poly = _mm256_fmadd_pd(poly, rh, _mm256_set1_pd(1.0 / 7));
    poly = _mm256_fmadd_pd(poly, rh, _mm256_set1_pd(-1.0 / 6));
    poly = _mm256_fmadd_pd(poly, rh, _mm256_set1_pd(1.0 / 5));
    poly = _mm256_fmadd_pd(poly, rh, _mm256_set1_pd(-1.0 / 4));
    poly = _mm256_fmadd_pd(poly, rh, _mm256_set1_pd(1.0 / 3));
    const __m256d cubic = _mm256_mul_pd(_mm256_mul_pd(rr, rh), poly);
    // k ln2_hi + log c_hi + rh + qh with each sum's error, then the small terms.
    __m256d s1, e1, s2, e2;
    TwoSum(_mm256_mul_pd(kd, ln2_hi), logc_hi, s1, e1);
    TwoSum(s1, rh, s2, e2);
    const __m256d s3 = _mm256_add_pd(s2, qh);  // |s2| >= |qh|
    const __m256d e3 = _mm256_sub_pd(qh, _mm256_sub_pd(s3, s2));
    __m256d lo = _mm256_add_pd(_mm256_add_pd(e1, e2), e3);
    lo = _mm256_add_pd(lo, _mm256_fmadd_pd(kd, ln2_lo, logc_lo));
    lo = _mm256_add_pd(lo, _mm256_add_pd(re, ql));
    lo = _mm256_add_pd(lo, cubic);
    const __m256d h = _mm256_add_pd(s3, lo);
    const __m256d l = _mm256_sub_pd(lo, _mm256_sub_pd(h, s3));
    // Kept where |l| < 15/32 of h's unit in the last place and h is not a power of two (whose
    // unit below is half the unit above).
    const __m256i hb = _mm256_castpd_si256(h);
    const __m256d unit_margin = _mm256_mul_pd(_mm256_castsi256_pd(_mm256_and_si256(hb, exponent_bits)), margin);
    const __m256d close = _mm256_andnot_pd(sign, l);
    const __m256i kept = _mm256_andnot_si256(_mm256_cmpeq_epi64(_mm256_and_si256(hb, mantissa_bits), _mm256_setzero_si256()),
                                             _mm256_and_si256(normal, _mm256_castpd_si256(_mm256_cmp_pd(close, unit_margin, _CMP_LT_OQ))));
    // Stored as they are; the values left to std::log are taken after the loop (out may be x).
    _mm256_storeu_pd(out + i, h);
    const int asked = _mm256_movemask_pd(_mm256_castsi256_pd(kept)) ^ 0xf;
    if (asked != 0) {
      if (count == kPending) {
        TakePending(out, pending, count);
        count = 0;
      }
      _mm256_storeu_pd(pending[count].x, xv);
      pending[count].i = i;
      pending[count++].asked = asked;
    }
  }
  TakePending(out, pending, count);
  for (std::int64_t i = n - n % 4; i < n; ++i) out[i] = std::log(x[i]);
}

// True where the processor splits each 256-bit operation in two (the first two generations of
// AMD's family 17h and the family 18h built on them): there the four-at-a-time form takes
// longer than std::log one value at a time.
bool SplitsWideOperations() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(0, &a, &b, &c, &d) == 0) return false;
  const bool amd = b == 0x68747541U && d == 0x69746e65U && c == 0x444d4163U;    // "AuthenticAMD"
  const bool hygon = b == 0x6f677948U && d == 0x6e65476eU && c == 0x656e6975U;  // "HygonGenuine"
  if ((!amd && !hygon) || __get_cpuid(1, &a, &b, &c, &d) == 0) return false;
  const unsigned base_family = (a >> 8) & 0xf;
  const unsigned family = base_family == 0xf ? base_family + ((a >> 20) & 0xff) : base_family;
  const unsigned model = ((a >> 4) & 0xf) | (base_family == 0xf ? ((a >> 12) & 0xf0) : 0);
  return (family == 0x17 && model < 0x30) || family == 0x18;
}

bool WideAvailable() {
  static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return available;
}

#endif

void ScalarLogarithms(const double* x, double* out, std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i) out[i] = std::log(x[i]);
}

}  // namespace

LogarithmPath ChosenLogarithmPath() {
#if defined(QUOB_BLOCK_LOG_KERNEL)
  static const LogarithmPath chosen = WideAvailable() && !SplitsWideOperations() ? LogarithmPath::kWide : LogarithmPath::kScalar;
  return chosen;
#else
  return LogarithmPath::kScalar;
#endif
}

bool LogarithmPathAvailable(LogarithmPath path) {
#if defined(QUOB_BLOCK_LOG_KERNEL)
  if (path == LogarithmPath::kWide) return WideAvailable();
#endif
  return path == LogarithmPath::kScalar;
}

void BlockLogarithmsBy(LogarithmPath path, const double* x, double* out, std::int64_t n) {
  if (n <= 0) return;
#if defined(QUOB_BLOCK_LOG_KERNEL)
  if (path == LogarithmPath::kWide && WideAvailable()) {
    WideLogarithms(x, out, n);
    return;
  }
#endif
  ScalarLogarithms(x, out, n);
}

void BlockLogarithms(const double* x, double* out, std::int64_t n) { BlockLogarithmsBy(ChosenLogarithmPath(), x, out, n); }

}  // namespace quob::numerics

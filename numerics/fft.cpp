// Mixed-radix decimation-in-frequency transform. Each pass of radix r over
// sub-sequences of length a = r m replaces x(g + q m), q < r, by its r-point
// transform times conj(w^(q j)), w = e^(2 pi i / a); the results end in
// mixed-radix digit-reversed order and are gathered into natural order.
#include "numerics/fft.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "numerics/fft_bluestein.h"
#include "runtime/application_hooks.h"
#include "runtime/memory/memory_manager.h"

namespace quob::numerics {

namespace {

constexpr int kMaxPasses = 30;
constexpr std::int64_t kTwiddleRefresh = 32;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kSin60 = 0.86602540378443865;  // sin 120 degrees
constexpr double kC72 = 0.30901699437494742, kS72 = 0.95105651629515357;
constexpr double kC144 = -0.80901699437494742, kS144 = 0.58778525229247313;

struct Cx {
  double r, i;
};
inline Cx operator+(Cx a, Cx b) { return {a.r + b.r, a.i + b.i}; }
inline Cx operator-(Cx a, Cx b) { return {a.r - b.r, a.i - b.i}; }
inline Cx operator*(Cx a, Cx b) { return {a.r * b.r - a.i * b.i, a.r * b.i + a.i * b.r}; }
inline Cx Scale(Cx a, double t) { return {a.r * t, a.i * t}; }
inline Cx MinusI(Cx a) { return {a.i, -a.r}; }  // -i a
inline Cx Conj(Cx a) { return {a.r, -a.i}; }

// Forward r-point transforms of x[0..r), inlined into the passes (a call per butterfly
// took a third of the time of a radix-4 pass).
[[gnu::always_inline]] inline void Butterfly2(Cx* x) {
  const Cx t = x[0] - x[1];
  x[0] = x[0] + x[1];
  x[1] = t;
}
[[gnu::always_inline]] inline void Butterfly3(Cx* x) {
  const Cx t = x[1] + x[2];
  const Cx u = x[0] - Scale(t, 0.5);
  const Cx v = MinusI(Scale(x[1] - x[2], kSin60));
  x[0] = x[0] + t;
  x[1] = u + v;
  x[2] = u - v;
}
[[gnu::always_inline]] inline void Butterfly4(Cx* x) {
  const Cx a = x[0] + x[2], b = x[0] - x[2];
  const Cx c = x[1] + x[3], d = MinusI(x[1] - x[3]);
  x[0] = a + c;
  x[1] = b + d;
  x[2] = a - c;
  x[3] = b - d;
}
[[gnu::always_inline]] inline void Butterfly5(Cx* x) {
  const Cx s1 = x[1] + x[4], d1 = x[1] - x[4];
  const Cx s2 = x[2] + x[3], d2 = x[2] - x[3];
  const Cx a1 = x[0] + Scale(s1, kC72) + Scale(s2, kC144);
  const Cx a2 = x[0] + Scale(s1, kC144) + Scale(s2, kC72);
  const Cx b1 = MinusI(Scale(d1, kS72) + Scale(d2, kS144));
  const Cx b2 = MinusI(Scale(d1, kS144) - Scale(d2, kS72));
  x[0] = x[0] + s1 + s2;
  x[1] = a1 + b1;
  x[4] = a1 - b1;
  x[2] = a2 + b2;
  x[3] = a2 - b2;
}

// With at least this many twiddles a pass takes each sub-sequence j by j over contiguous
// elements (in memory order), otherwise j by j across the sub-sequences. Both orders do
// the same operations on every element.
constexpr std::int64_t kContiguousRun = 4;

// The R elements j, j + m, ... of one sub-sequence: the butterfly, then the twiddles.
template <int R, void (*Butterfly)(Cx*)>
[[gnu::always_inline]] inline void Column(double* rb, double* ib, const double* tr, const double* ti,
                                          std::int64_t m, std::int64_t j) {
  Cx x[R];
  for (int q = 0; q < R; ++q) x[q] = {rb[q * m + j], ib[q * m + j]};
  Butterfly(x);
  rb[j] = x[0].r;
  ib[j] = x[0].i;
  for (int q = 1; q < R; ++q) {
    const Cx y = x[q] * Cx{tr[(q - 1) * m + j], ti[(q - 1) * m + j]};
    rb[q * m + j] = y.r;
    ib[q * m + j] = y.i;
  }
}

// One pass of radix R over sub-sequences of length span. The twiddles conj(w^j)^q,
// q = 1..R-1, w = e^(2 pi i / span), are first formed into a table of their own (real
// parts, then imaginary parts), w^j by products taken afresh from cos and sin every
// kTwiddleRefresh steps so that the rounding of the products does not grow with the length.
template <int R, void (*Butterfly)(Cx*)>
void Pass(double* re, double* im, std::int64_t span, std::int64_t n) {
  const std::int64_t m = span / R;
  const double step = kTwoPi / static_cast<double>(span);
  const Cx w{std::cos(step), std::sin(step)};
  std::vector<double> table(static_cast<std::size_t>(2 * (R - 1) * m));
  double* tr = table.data();
  double* ti = tr + (R - 1) * m;
  Cx wj{1.0, 0.0};
  for (std::int64_t j = 0; j < m; ++j) {
    if (j % kTwiddleRefresh == 0) wj = {std::cos(step * static_cast<double>(j)), std::sin(step * static_cast<double>(j))};
    Cx twiddle{1.0, 0.0};
    for (int q = 1; q < R; ++q) {
      twiddle = twiddle * Conj(wj);
      tr[(q - 1) * m + j] = twiddle.r;
      ti[(q - 1) * m + j] = twiddle.i;
    }
    wj = wj * w;
  }
  if (m >= kContiguousRun) {
    for (std::int64_t g = 0; g < n; g += span)
      for (std::int64_t j = 0; j < m; ++j) Column<R, Butterfly>(re + g, im + g, tr, ti, m, j);
  } else {
    for (std::int64_t j = 0; j < m; ++j)
      for (std::int64_t g = 0; g < n; g += span) Column<R, Butterfly>(re + g, im + g, tr, ti, m, j);
  }
}

// Sub-sequences of at most this many elements are carried through all their remaining
// passes one block at a time, while the block is in cache (the operations are the same).
constexpr std::int64_t kBlockElements = 16384;

struct PassRecord {
  std::int64_t radix;
  std::int64_t span;  // length of the sub-sequences the pass produced
};

// The offsets in the array of the digit-reversed positions of k = 0..count-1, where k's
// digits are those of passes [first, last): the digit of pass p weighs passes[p].span.
void ReversedOffsets(const PassRecord* passes, int first, int last, std::int64_t divisor,
                     std::int64_t* offsets, std::int64_t count) {
  std::int64_t digit[kMaxPasses] = {};
  std::int64_t position = 0;
  for (std::int64_t k = 0; k < count; ++k) {
    offsets[k] = position / divisor;
    for (int p = first; p < last; ++p) {
      if (++digit[p] < passes[p].radix) {
        position += passes[p].span;
        break;
      }
      digit[p] = 0;
      position -= passes[p].span * (passes[p].radix - 1);
    }
  }
}

// Gathers the digit-reversed results into natural order. A long array is gathered in two
// sweeps that stay in cache: with k = a + RA c, where a holds the digits of the first
// passes, the result k lies at RC rev(a) + rev(c). Each row of RC elements is first put in
// the order of c in place, then the RA x RC rows are transposed into out tile by tile.
constexpr std::int64_t kTransposeTile = 32;

void Unscramble(double* re, double* im, Complex* out, std::int64_t n, const PassRecord* passes,
                int count) {
  int first_row_pass = 0;  // the passes before it give the digits of a
  while (first_row_pass < count && passes[first_row_pass].span * passes[first_row_pass].radix > kBlockElements)
    ++first_row_pass;
  if (first_row_pass == 0 || first_row_pass == count) {
    std::vector<std::int64_t> offsets(static_cast<std::size_t>(n));
    ReversedOffsets(passes, 0, count, 1, offsets.data(), n);
    for (std::int64_t k = 0; k < n; ++k) out[k] = {re[offsets[k]], im[offsets[k]]};
    return;
  }
  const std::int64_t rc = passes[first_row_pass - 1].span, ra = n / rc;
  std::vector<std::int64_t> row_of(static_cast<std::size_t>(ra)), column_of(static_cast<std::size_t>(rc));
  ReversedOffsets(passes, 0, first_row_pass, rc, row_of.data(), ra);
  ReversedOffsets(passes, first_row_pass, count, 1, column_of.data(), rc);
  std::vector<Complex> row(static_cast<std::size_t>(rc));
  for (std::int64_t r = 0; r < ra; ++r) {
    double* row_re = re + r * rc;
    double* row_im = im + r * rc;
    for (std::int64_t c = 0; c < rc; ++c) row[c] = {row_re[column_of[c]], row_im[column_of[c]]};
    for (std::int64_t c = 0; c < rc; ++c) {
      row_re[c] = row[c].re;
      row_im[c] = row[c].im;
    }
  }
  for (std::int64_t a0 = 0; a0 < ra; a0 += kTransposeTile)
    for (std::int64_t c0 = 0; c0 < rc; c0 += kTransposeTile) {
      const std::int64_t a1 = std::min(ra, a0 + kTransposeTile), c1 = std::min(rc, c0 + kTransposeTile);
      for (std::int64_t c = c0; c < c1; ++c)
        for (std::int64_t a = a0; a < a1; ++a) {
          const std::int64_t at = row_of[a] * rc + c;
          out[c * ra + a] = {re[at], im[at]};
        }
    }
}

}  // namespace

void FFTPassRadix3(double* re, double* im, std::int64_t span, std::int64_t n) {
  Pass<3, Butterfly3>(re, im, span, n);
}
void FFTPassRadix4(double* re, double* im, std::int64_t span, std::int64_t n) {
  Pass<4, Butterfly4>(re, im, span, n);
}
void FFTPassRadix5(double* re, double* im, std::int64_t span, std::int64_t n) {
  Pass<5, Butterfly5>(re, im, span, n);
}

void FFTPassGeneral(double* re, double* im, double* table, std::int64_t a, std::int64_t n) {
  double* cosine = table;
  double* sine = table + a;
  double* block_re = table + 2 * a;
  double* block_im = table + 3 * a;
  for (std::int64_t k = 0; k < a; ++k) {
    const double angle = kTwoPi * static_cast<double>(k) / static_cast<double>(a);
    cosine[k] = std::cos(angle);
    sine[k] = std::sin(angle);
  }
  for (std::int64_t g = 0; g < n; g += a) {
    for (std::int64_t s = 0; s < a; ++s) {
      block_re[s] = re[g + s];
      block_im[s] = im[g + s];
    }
    for (std::int64_t t = 0; t < a; ++t) {
      double sr = 0.0, si = 0.0;
      std::int64_t index = 0;  // (t s) mod a
      for (std::int64_t s = 0; s < a; ++s) {
        // x(s) (cos - i sin)(2 pi index / a)
        sr += block_re[s] * cosine[index] + block_im[s] * sine[index];
        si += block_im[s] * cosine[index] - block_re[s] * sine[index];
        index += t;
        if (index >= a) index -= a;
      }
      re[g + t] = sr;
      im[g + t] = si;
    }
  }
}

// A remaining factor up to this length is summed directly; a longer one goes through
// Bluestein's convolution, whose three power-of-two transforms cost less from about here.
constexpr std::int64_t kLargestDirectFactor = 64;

void RunPass(std::int64_t r, double* re, double* im, std::int64_t span, std::int64_t n) {
  switch (r) {
    case 5: FFTPassRadix5(re, im, span, n); break;
    case 4: FFTPassRadix4(re, im, span, n); break;
    case 3: FFTPassRadix3(re, im, span, n); break;
    default: Pass<2, Butterfly2>(re, im, span, n); break;
  }
}

void FFTMixedRadix(double* re, double* im, Complex* out, std::int64_t n) {
  if (n <= 0) return;
  PassRecord passes[kMaxPasses];
  int count = 0;
  std::int64_t a = n;
  constexpr int kRadices[] = {5, 4, 3, 2};
  for (const int r : kRadices) {
    while (a % r == 0 && a > 1 && count < kMaxPasses) {
      passes[count++] = {r, a / r};
      a /= r;
    }
  }
  // passes[p] works on sub-sequences of length passes[p].span * radix.
  int p = 0;
  for (; p < count && passes[p].span * passes[p].radix > kBlockElements; ++p) {
    runtime::PumpMessages(1);
    RunPass(passes[p].radix, re, im, passes[p].span * passes[p].radix, n);
  }
  if (p < count) {
    runtime::PumpMessages(1);
    const std::int64_t block = passes[p].span * passes[p].radix;
    for (std::int64_t base = 0; base < n; base += block)
      for (int q = p; q < count; ++q) RunPass(passes[q].radix, re + base, im + base, passes[q].span * passes[q].radix, block);
  }
  if (a > kLargestDirectFactor) {
    FFTPassBluestein(re, im, a, n);
    passes[count++] = {a, 1};
  } else if (a > 1) {
    auto* table = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(4 * a)));
    FFTPassGeneral(re, im, table, a, n);
    passes[count++] = {a, 1};
  }
  Unscramble(re, im, out, n, passes, count);
}

void DirectFourier(const double* re, const double* im, Complex* out, std::int64_t n,
                   std::int64_t m) {
  if (n <= 0) return;
  const double step = kTwoPi / static_cast<double>(n);
  const Cx rotation{std::cos(step), std::sin(step)};
  Cx wk{1.0, 0.0};  // e^(i 2 pi k / N)
  for (std::int64_t k = 0; k < m; ++k) {
    Cx phase{1.0, 0.0};  // e^(i phi), phi = 2 pi j k / N
    double sr = 0.0, si = 0.0;
    for (std::int64_t j = 0; j < n; ++j) {
      sr += re[j] * phase.r - im[j] * phase.i;
      si -= re[j] * phase.i + im[j] * phase.r;
      phase = phase * wk;
    }
    out[k] = {sr, si};
    wk = wk * rotation;
  }
}

}  // namespace quob::numerics

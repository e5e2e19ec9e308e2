// The transforms of complex series through the mixed-radix and direct Fourier kernels.
#include "instructions/transform/frequency/fourier_instructions.h"

#include <cstring>

#include "instructions/transform/frequency/complex_series.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/reader/instruction_lookup.h"
#include "language/equation.h"
#include "language/series.h"
#include "numerics/fft.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"

namespace quob::transform {
namespace {

using numerics::Complex;

// Transforms a stretch of a complex series, or the lag polynomials of an equation, into an output
// range of n complex entries. Series values are first split into separate real and imaginary work
// arrays, the form the kernels take, and the result goes straight into the output storage. The
// terms of an equation are scattered into one or two real coefficient arrays of length n; these
// are transformed and, with moving-average terms, the first result is divided by the second. Work
// arrays come from temporary memory and are not released here.
constexpr int kOutsideRange = 1501;
constexpr int kRequires = 210;
constexpr int kMixedSeries = 802;

// The count is in doubles, not bytes. A count of 0 or less still asks for one element.
double* TempDoubles(std::int64_t n) {
  return static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n > 0 ? n : 1)));
}

// Error 1501 unless 0 <= value <= limit.
void CheckIndex(const char* what, std::int64_t value, std::int64_t low, std::int64_t limit) {
  // The lower bound is the caller's: lags pass -(n - 1), WIDTH passes 0.
  if (value < low || value > limit)
    runtime::ReportError(kOutsideRange, what, static_cast<long>(value), static_cast<long>(low), static_cast<long>(limit));
}

// The polynomial index of a lag in a transform of length n (a lead k at n - k).
std::int64_t LagIndex(std::int64_t lag, std::int64_t n) {
  // With n = 8, lag 2 stays at 2 and lag -2 goes to 6. The limit n - 1 keeps the index inside the
  // coefficient array.
  CheckIndex("lag", lag, -(n - 1), n - 1);
  return lag < 0 ? lag + n : lag;
}

// The lag polynomials of an equation: a (AR or distributed lag) and b (moving average).
struct LagPolynomials {
  double* a = nullptr;  // n real coefficients
  double* b = nullptr;  // n real coefficients, or null without moving-average terms
};

// Works in two passes because the sign of the coefficients and the need for b depend on the whole
// equation. The first pass finds the single lagged series and any moving-average terms; the second
// stores the coefficients.
LagPolynomials ReadPolynomials(const language::EQUATION& e, std::int64_t n) {
  const double* c = e.Coefficients();
  const language::SERIES* lagged = nullptr;
  bool moving_average = false;
  for (std::int64_t i = 0; i < e.size; ++i) {
    const language::SERIES* s = e.terms[i].series;
    if (e.IsConstantTerm(i)) continue;
    if (s != nullptr && s->Number() == language::kSeriesMovingAverage) {
      moving_average = true;
    } else if (lagged == nullptr) {
      lagged = s;
    } else if (s != lagged) {
      runtime::ReportError(kMixedSeries, e.dependent != nullptr ? e.dependent->Name() : "");
    }
  }
  LagPolynomials p;
  p.a = TempDoubles(n);
  std::memset(p.a, 0, static_cast<std::size_t>(n) * sizeof(double));
  // With coefficient 0.5 on lag 1 of the dependent variable, a becomes 1, -0.5, 0, ... On another
  // series it is a plain distributed lag: no leading 1, and the 0.5 keeps its sign.
  const bool autoregressive = lagged == nullptr || lagged == e.dependent;
  if (autoregressive) p.a[0] = 1.0;
  if (moving_average) {
    p.b = TempDoubles(n);
    std::memset(p.b, 0, static_cast<std::size_t>(n) * sizeof(double));
    p.b[0] = 1.0;
  }
  for (std::int64_t i = 0; i < e.size; ++i) {
    const language::SERIES* s = e.terms[i].series;
    if (e.IsConstantTerm(i)) continue;
    const std::int64_t k = LagIndex(e.terms[i].lag, n);
    if (s != nullptr && s->Number() == language::kSeriesMovingAverage) p.b[k] = c[i];
    else p.a[k] = autoregressive ? -c[i] : c[i];
  }
  return p;
}

// The full transform of n real coefficients into out.
void RealTransform(const double* coefficients, Complex* out, std::int64_t n) {
  // Separate copies leave the coefficient array untouched by the kernel; the imaginary parts are
  // all 0.
  double* re = TempDoubles(n);
  double* im = TempDoubles(n);
  std::memcpy(re, coefficients, static_cast<std::size_t>(n) * sizeof(double));
  std::memset(im, 0, static_cast<std::size_t>(n) * sizeof(double));
  numerics::FFTMixedRadix(re, im, out, n);
}

// a / b: complex division, by the real part alone when b is real, 0 when b is 0.
Complex Divide(const Complex& a, const Complex& b) {
  // Dividing through by b.im avoids forming the squared modulus of b. For (4 + 2i) / (1 + i), l =
  // 1 and v = 1/2, giving 3 - i.
  if (b.im != 0.0) {
    const double l = b.re / b.im, v = 1.0 / (l * b.re + b.im);
    return {v * (l * a.re + a.im), v * (l * a.im - a.re)};
  }
  if (b.re != 0.0) return {a.re / b.re, a.im / b.re};
  return {0.0, 0.0};
}

}  // namespace

void InstrFFT() {
  // Both instructions share this handler, and only the first three characters of the key tell them
  // apart.
  const bool inverse = std::strncmp(interp::CurrentInstruction().key, "IFT", 3) == 0;
  const ComplexRange r =
      OneInputRange(SeriesParameter(1), EntryParameter(2), EntryParameter(3), SeriesParameter(4), EntryParameter(5));
  const std::int64_t n = r.Count();
  const std::int64_t width = OptionInteger(0);
  CheckIndex("Option WIDTH", width, 0, n);
  double* re = TempDoubles(n);
  double* im = TempDoubles(n);
  const double scale = inverse ? 1.0 / static_cast<double>(n) : 1.0;
  // The series stores real and imaginary parts alternately. For the inverse the input is also
  // conjugated and divided by n here.
  for (std::int64_t t = 0; t < n; ++t) {
    re[t] = scale * r.in[2 * t];
    im[t] = (inverse ? -scale : 1.0) * r.in[2 * t + 1];
  }
  auto* out = reinterpret_cast<Complex*>(r.out);
  // WIDTH 0 selects the mixed-radix kernel; a positive width goes to the direct one.
  if (width > 0) {
    numerics::DirectFourier(re, im, out, n, width);
    return;
  }
  numerics::FFTMixedRadix(re, im, out, n);
  // Conjugating before and after a forward transform gives the inverse, so one mixed-radix kernel
  // serves both directions.
  if (inverse)
    for (std::int64_t j = 0; j < n; ++j) out[j].im = -out[j].im;
}

void InstrTRF() {
  auto* e = static_cast<language::EQUATION*>(OptionObject(0));
  if (e == nullptr) runtime::ReportError(kRequires, "TRFUNC", "EQUATION");
  e->Validate(true);
  const ComplexRange r = OutputOnlyRange(SeriesParameter(1), EntryParameter(2), EntryParameter(3));
  // The length of the output range is also the transform length, so the equation's lags must be
  // shorter than it.
  const std::int64_t n = r.Count();
  const LagPolynomials p = ReadPolynomials(*e, n);
  auto* out = reinterpret_cast<Complex*>(r.out);
  RealTransform(p.a, out, n);
  if (p.b == nullptr) return;
  // Each Complex takes two doubles, hence 2 * n.
  auto* b = reinterpret_cast<Complex*>(TempDoubles(2 * n));
  RealTransform(p.b, b, n);
  for (std::int64_t j = 0; j < n; ++j) out[j] = Divide(out[j], b[j]);
}

}  // namespace quob::transform

// Spectral windows, tapers and seasonal masks of complex series.
#include "instructions/transform/frequency/spectral_windows.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "instructions/transform/frequency/complex_series.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "language/matrix.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/working_calendar.h"
#include "runtime/errors/error_report.h"

namespace quob::transform {
namespace {

// Smooths, tapers or masks a range of complex entries held as alternating real and imaginary
// doubles. The smoother builds one side of a symmetric window, then takes a weighted mean around
// each ordinate, treating the range as circular. The taper scales both ends of the range and
// reports constants that describe the loss of power. The mask starts as all ones and has evenly
// spaced bands set to zero; the smoother accepts such a series to leave ordinates out. Results
// that are single numbers go to reserved variables.
constexpr int kOutsideRange = 1501;
constexpr int kBadCount = 1502;
constexpr int kNoData = 601;
constexpr int kDimensions = 605;
enum WinOption { kWidth = 0, kShape = 1, kMask = 2, kForm = 3 };
enum TaperOption { kFraction = 0, kAffected = 1, kTaperShape = 2 };

// The weights w(0) .. w(m) of one side of the window (w(-i) = w(i)).
std::vector<double> Weights(std::int64_t n) {
  const auto* v = static_cast<const language::MATRIX*>(OptionObject(kForm));
  std::int64_t e = OptionInteger(kWidth);
  std::vector<double> w;
  if (v != nullptr) {
    if (v->RawData() == nullptr) runtime::ReportError(kNoData, v->Name());
    // A single row is read along its columns, any other shape by its row count.
    const std::int64_t count = v->Rows() == 1 ? v->Cols() : v->Rows();
    // The form holds the centre and one side only, so width 7 needs (7 + 1) / 2 = 4 values.
    if (OptionGiven(kWidth) && count != (e + 1) / 2)
      runtime::ReportError(kDimensions, static_cast<long>((e + 1) / 2), 1L, static_cast<long>(v->Rows()),
                           static_cast<long>(v->Cols()));
    if (!OptionGiven(kWidth)) e = 2 * count - 1;
    const auto* values = static_cast<const double*>(v->RawData());
    const std::int64_t m = (e - 1) / 2;
    for (std::int64_t i = 0; i <= m && i < count; ++i) w.push_back(values[i]);
    return w;
  }
  // Width 0 means the default: n = 100 gives floor(7.5) = 7, and n = 200 gives 10, which is then
  // raised to 11.
  if (e == 0) e = static_cast<std::int64_t>(std::floor(0.75 * std::sqrt(static_cast<double>(n))));
  if (e < 0 || e > n) runtime::ReportError(kOutsideRange, "Option WIDTH", static_cast<long>(e), 1L, static_cast<long>(n));
  // The window needs a centre ordinate, so an even width grows by one.
  if (e % 2 == 0) ++e;
  const std::int64_t m = (e - 1) / 2;
  const std::int64_t choice = OptionInteger(kShape);
  // A choice outside 1 to 4 falls back to the flat window.
  const auto shape = static_cast<WindowShape>(choice >= 1 && choice <= 4 ? choice : 1);
  for (std::int64_t i = 0; i <= m; ++i) w.push_back(WindowWeight(shape, i, m));
  return w;
}

}  // namespace

// The early return for m = 0 also avoids dividing by zero. Tent weights reach 0 at |i| = m, so
// with m = 3 only the five ordinates from -2 to 2 count.
double WindowWeight(WindowShape shape, std::int64_t i, std::int64_t m) {
  if (shape == WindowShape::kFlat || m == 0) return 1.0;
  const double u = static_cast<double>(i < 0 ? -i : i) / static_cast<double>(m);
  return shape == WindowShape::kQuadratic ? 1.0 - u * u : 1.0 - u;
}

void InstrWIN() {
  const ComplexRange r =
      OneInputRange(SeriesParameter(1), EntryParameter(2), EntryParameter(3), SeriesParameter(4), EntryParameter(5));
  const std::int64_t n = r.Count();
  const std::vector<double> w = Weights(n);
  const auto m = static_cast<std::int64_t>(w.size()) - 1;
  // Only one side is stored, so the other weights count twice. A flat window with m = 3 has sum 7
  // and squares 7, which gives 7 for "%EDF".
  double sum = w[0], squares = w[0] * w[0];
  for (std::int64_t i = 1; i <= m; ++i) sum += 2.0 * w[static_cast<std::size_t>(i)], squares += 2.0 * w[static_cast<std::size_t>(i)] * w[static_cast<std::size_t>(i)];
  const double edf = sum * sum / squares;
  language::SetReservedScalar("%EDF", edf);
  language::SetReservedScalar("%EBW", std::numbers::pi * edf / static_cast<double>(n));
  std::vector<char> takes(static_cast<std::size_t>(n), 1);
  // Only the real part of the mask is looked at; nonzero means the ordinate may be used.
  if (language::SERIES* mask = OptionSeries(kMask)) {
    const double* z = ReadableComplex(mask, r.start, r.end);
    for (std::int64_t t = 0; t < n; ++t) takes[static_cast<std::size_t>(t)] = z[2 * t] != 0.0;
  } else {
    // Without a mask the first ordinate of the range is left out of all the averages, its own
    // included.
    takes[0] = 0;
  }
  std::vector<double> x(r.in, r.in + 2 * n);  // the output may be the input itself
  for (std::int64_t k = 0; k < n; ++k) {
    double re = 0.0, im = 0.0, weight = 0.0;
    for (std::int64_t i = -m; i <= m; ++i) {
      // With n = 8, k = 0 and m = 2 the ordinates used are 6, 7, 0, 1 and 2.
      std::int64_t p = k + i;
      if (p < 0) p += n;
      else if (p >= n) p -= n;
      // One wrap is not enough when a supplied form is wider than the range: n = 3, k = 0, i = -5
      // gives -2, which is skipped.
      if (p < 0 || p >= n || !takes[static_cast<std::size_t>(p)]) continue;
      const double wi = w[static_cast<std::size_t>(i < 0 ? -i : i)];
      re += wi * x[static_cast<std::size_t>(2 * p)];
      im += wi * x[static_cast<std::size_t>(2 * p + 1)];
      weight += wi;
    }
    // Dividing by the weight actually used makes up for skipped ordinates. If none was used, the
    // sums stay 0.
    if (weight != 0.0) re /= weight, im /= weight;
    r.out[2 * k] = re;
    r.out[2 * k + 1] = im;
  }
}

void InstrTAP() {
  language::SERIES* input = SeriesParameter(1);
  if (input == nullptr) runtime::ReportError(506);
  std::int64_t start = EntryParameter(2), end = EntryParameter(3);
  // Omitted ends go to the first and last entries that are not zero in both parts; zeros between
  // them stay inside. A given end is kept, and a series of zeros leads to error 514 below.
  if ((start == kNotGiven || end == kNotGiven) && input->HasStorage()) {
    std::int64_t first = kNotGiven, last = kNotGiven;
    for (std::int64_t e = input->StorageFirst(); e <= input->StorageLast(); ++e) {
      const double* z = ComplexEntries(input, e);
      if (z[0] == 0.0 && z[1] == 0.0) continue;
      if (first == kNotGiven) first = e;
      last = e;
    }
    if (start == kNotGiven) start = first;
    if (end == kNotGiven) end = last;
  }
  if (start == kNotGiven || end == kNotGiven || end < start) runtime::ReportError(514, "Empty", input->Name());
  const ComplexRange r = OneInputRange(input, start, end, SeriesParameter(4), EntryParameter(5));
  const std::int64_t n = r.Count();
  const double fraction = OptionSet(kFraction) ? OptionReal(kFraction) : 0.25;
  const std::int64_t affected = OptionInteger(kAffected);
  // A nonzero count takes precedence over the fraction. The small addition absorbs rounding: 100 *
  // 0.29 falls just below 29 in doubles and would otherwise give 28.
  const std::int64_t na = OptionGiven(kAffected) && affected != 0
                              ? affected
                              : static_cast<std::int64_t>(std::floor(static_cast<double>(n) * fraction + 0.00001));
  if (na < 0) runtime::ReportError(kOutsideRange, "Taper Width", static_cast<long>(na), 0L, static_cast<long>(n / 2));
  // Capping at n / 2 keeps the two ends from overlapping.
  const std::int64_t taper = na < n / 2 ? na : n / 2;
  const bool cosine = OptionInteger(kTaperShape) == 2;
  // With n = 100 and taper = 25, entry 0 and entry 99 get 1/25 in the linear shape, while entries
  // 24 and 75 already reach 1. A taper of 0 returns 1 before the division.
  auto factor = [&](std::int64_t k) {
    const std::int64_t j = k < taper ? k : (k >= n - taper ? n - 1 - k : -1);
    if (j < 0) return 1.0;
    const double a = static_cast<double>(j + 1) / static_cast<double>(taper);
    return cosine ? (1.0 - std::cos(a * std::numbers::pi)) / 2.0 : a;
  };
  double scale = 0.0;
  for (std::int64_t k = 0; k < n; ++k) {
    const double q = factor(k);
    r.out[2 * k] = q * r.in[2 * k];
    r.out[2 * k + 1] = q * r.in[2 * k + 1];
    scale += q * q;
  }
  const double ratio = static_cast<double>(taper) / static_cast<double>(n);
  // Here 1 - t and 1 - o approximate the means of q^4 and q^2 over the range, so "%KAPPA" is their
  // ratio with the latter squared. A linear taper with ratio 0.25 gives 0.6 / 0.4444 = 1.35.
  const double t = cosine ? 1.453125 * ratio : 1.6 * ratio;
  const double o = cosine ? 1.25 * ratio : 4.0 * ratio / 3.0;
  language::SetReservedScalar("%SCALETAP", scale);
  language::SetReservedScalar("%KAPPA", (1.0 - t) / ((1.0 - o) * (1.0 - o)));
}

void InstrCMA() {
  const ComplexRange r = OutputOnlyRange(SeriesParameter(1), EntryParameter(2), EntryParameter(3));
  for (std::int64_t k = 0; k < r.Count(); ++k) r.out[2 * k] = 1.0, r.out[2 * k + 1] = 0.0;
  const std::int64_t given_a = EntryParameter(4), given_b = EntryParameter(5), given_c = EntryParameter(6);
  std::int64_t a = given_a;
  // A negative period counts as omitted; a given 0 is kept and refused below.
  if (a == kNotGiven || a < 0) {
    const double per_year = language::WorkingCalendar().PeriodsPerYear();
    // Casting a non-finite value to an integer is undefined, so it becomes 0 and is reported
    // before it can divide.
    const auto periods = std::isfinite(per_year) ? static_cast<std::int64_t>(per_year) : 0;
    if (periods <= 0) runtime::ReportError(kBadCount, "period", 0L, ">0");
    a = DefaultComplexLength() / periods;
  }
  if (a <= 0) runtime::ReportError(kBadCount, "period", static_cast<long>(a), ">0");
  const std::int64_t b = given_b != kNotGiven && given_b >= 0 ? given_b : a / 6;
  // The band is made odd so that it has a centre: period 40 gives 40 / 6 = 6, then 7.
  const std::int64_t width = b % 2 == 1 ? b : b + 1;
  const std::int64_t c = given_c != kNotGiven ? given_c : 1;
  std::int64_t first = r.start, last = r.end;
  // In this case the first and last width entries stay 1: width 7 on 1..480 clears bands only
  // within 8..473.
  if (r.start == 1 && c > 1 && c > width) first = width + 1, last = r.end - width;
  for (std::int64_t i = first; i <= last; ++i) {
    // With a = 40, width = 7 and c = 1, entries 38 to 44 give remainders 0 to 6 and are cleared, a
    // band centred on 41.
    const std::int64_t remainder = (i + width / 2 - c % a) % a;
    if (remainder < width) r.out[2 * (i - r.start)] = 0.0;
  }
}

}  // namespace quob::transform

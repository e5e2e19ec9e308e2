// DIFFERENCE: the route chosen from D and SDIFFS, the lag-aware range, centring and
// standardising, and the copy to the target from newstart on.
#include "instructions/transform/filters/difference_instruction.h"

#include <cmath>
#include <vector>

#include "estimation/apply_lag_polynomial.h"
#include "estimation/differencing_polynomial.h"
#include "estimation/fractional_difference.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/lagged_range.h"
#include "instructions/transform/series/series_access.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/working_calendar.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::transform {
namespace {

// Options of DIFFERENCE, in the order of its option list.
enum DifferenceOption { kD = 0, kSdi = 1, kSpa = 2, kCen = 3, kSta = 4, kPad = 5 };

constexpr int kZeroVariance = 1407;
constexpr int kBadValue = 1505;

// Centres (and with standardise scales) the usable entries of v over the sample; the
// others become missing. v is indexed by entry.
void CentreValues(double* v, const language::ESample& s, bool standardise) {
  // Two passes, first the mean and then the squares around it. %MEAN and %NOBS are set even
  // without standardising, and with no usable entry the mean is taken as 0.
  std::int64_t n = 0;
  double sum = 0.0;
  for (std::int64_t t = s.start; t <= s.end; ++t)
    if (s.Included(t) && runtime::IsValidValue(v[t])) sum += v[t], ++n;
  const double mean = n > 0 ? sum / static_cast<double>(n) : 0.0;
  double squares = 0.0;
  for (std::int64_t t = s.start; t <= s.end; ++t)
    if (s.Included(t) && runtime::IsValidValue(v[t])) squares += (v[t] - mean) * (v[t] - mean);
  language::SetReservedScalar("%MEAN", mean);
  language::SetReservedScalar("%NOBS", n);
  double scale = 1.0;
  if (standardise) {
    const double variance = n > 0 ? squares / static_cast<double>(n) : 0.0;
    // Written as a negated test so that a NaN variance is also an error.
    if (!(n > 1 && variance > 0.0)) runtime::ReportError(kZeroVariance);
    // Changes the divisor from n to n - 1. For 1, 2, 3 the squares sum to 2, variance is 2/3 and w
    // is 1, so the result is -1, 0, 1.
    const double w = static_cast<double>(n) * variance / static_cast<double>(n - 1);
    language::SetReservedScalar("%VARIANCE", w);
    scale = 1.0 / std::sqrt(w);
  }
  for (std::int64_t t = s.start; t <= s.end; ++t)
    v[t] = s.Included(t) && runtime::IsValidValue(v[t]) ? (v[t] - mean) * scale : runtime::MissingValue();
}

// The span is SPAN when positive, else the calendar frequency, and at least 1.
std::int64_t SeasonalSpan() {
  const std::int64_t given = OptionSet(kSpa) ? OptionInteger(kSpa) : 0;
  if (given > 0) return given;
  const std::int64_t f = language::WorkingCalendar().frequency;
  return f > 0 ? f : 1;
}

}  // namespace

// Picks one of three routes: a plain copy for centring alone, a fractional filter, or a lag
// polynomial for whole differences. Each leaves its result in work, which is copied to the target
// only at the end, so the input series can also be the target.
void InstrDIF() {
  language::SERIES* input = SeriesParameter(1);
  if (input == nullptr) runtime::ReportError(506);
  const bool centre = OptionSwitch(kCen), standardise = OptionSwitch(kSta);
  const bool d_given = OptionGiven(kD);
  const double d = d_given ? OptionReal(kD) : 1.0;
  const std::int64_t seasonal = OptionSet(kSdi) ? OptionInteger(kSdi) : 0;
  if (seasonal < 0) runtime::ReportError(kBadValue, "SDIFFS", static_cast<double>(seasonal), ">= 0");
  // Negative whole numbers count as fractional too: D=-1 goes to the fractional route, while D=2
  // goes to the polynomial. A value such as 1.5 is fractional but outside the range accepted
  // below.
  const bool fractional = d_given && !(d >= 0.0 && d == std::floor(d));
  // An explicit D=0 does not come here; it runs through the polynomial route with no ordinary
  // difference.
  const bool copy = !d_given && seasonal <= 0 && (centre || standardise);
  const std::int64_t start = EntryParameter(2), end = EntryParameter(3);
  if (fractional && !(d >= -1.0 && d < 1.0)) runtime::ReportError(kBadValue, "D/FRACTION", d, ">=-1 and <1");

  language::ESample s;
  std::vector<double> work;
  double* v = nullptr;  // the work array, indexed by entry
  if (fractional || copy) {
    s = LaggedRange(start, end, input, 0, 0);
    const double* x = EntryIndexedInput(input, s.start, s.end);
    work.assign(x + s.start, x + s.end + 1);
    // Shifts the base so that v[t] is entry t, with v[s.start] the first element of work.
    v = work.data() - s.start;
    // Here centring comes before the fractional filter; on the polynomial route it is applied to
    // the differenced values.
    if (centre || standardise) CentreValues(v, s, standardise);
    if (fractional) {
      const double pad = OptionSet(kPad) ? OptionReal(kPad) : 0.0;
      // A negative order is done as a difference of order d + 1 followed by a running sum, which
      // lowers the order by one: D=-0.4 filters with 0.6 and then accumulates. Missing entries are
      // skipped and the sum carries on past them.
      estimation::FractionalDifference(v, v, s, d >= 0.0 ? d : d + 1.0, pad);
      if (d < 0.0) {
        double sum = 0.0;
        for (std::int64_t t = s.start; t <= s.end; ++t)
          if (runtime::IsValidValue(v[t])) v[t] = sum += v[t];
      }
    }
  } else {
    // With neither D nor SDIFFS one ordinary difference is taken; with SDIFFS alone, none.
    const auto ordinary = d_given ? static_cast<std::int64_t>(d) : (seasonal > 0 ? 0 : 1);
    const estimation::FilterWeights p = estimation::DifferencingPolynomial(ordinary, seasonal, SeasonalSpan());
    // The furthest lag read. One ordinary and one seasonal difference with span 12 reach back 13
    // entries, so the input is fetched from 13 entries before the start.
    const std::int64_t largest = ordinary + std::max<std::int64_t>(seasonal, 0) * SeasonalSpan();
    s = LaggedRange(start, end, input, 0, largest);
    const double* x = EntryIndexedInput(input, s.start - largest, s.end);
    work.resize(static_cast<std::size_t>(s.end - s.start + 1));
    v = work.data() - s.start;
    estimation::ApplyLagPolynomial(x, v, s, p.View(), language::PanelPeriods());
    if (centre || standardise) CentreValues(v, s, standardise);
  }
  language::SERIES* target = SeriesParameter(4);
  if (target == nullptr) target = input;
  const std::int64_t first = ParameterGiven(5) ? EntryParameter(5) : s.start;
  // The result keeps its length and only moves: with a range from 14 and newstart 1, the value for
  // entry 14 lands in entry 1.
  double* out = WritableRange(target, first, first + (s.end - s.start));
  for (std::size_t i = 0; i < work.size(); ++i) out[i] = work[i];
}

}  // namespace quob::transform

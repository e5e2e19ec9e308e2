// X11: the range, mode and calendar checks, the run record, the iterations and the
// stored results (seasonally adjusted series, combined factors, trend-cycle).
#include "instructions/transform/x11/x11_instruction.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/series/series_access.h"
#include "instructions/transform/x11/x11_iterations.h"
#include "instructions/transform/x11/x11_regression.h"
#include "instructions/transform/x11/x11_run.h"
#include "language/series.h"
#include "language/working_calendar.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"
#include "runtime/text/number_picture.h"

namespace quob::transform {
namespace {

// Options of X11, in the order of its option list.
enum X11Option {
  kMod = 0, kPri, kDec, kFac, kAdj, kExt, kPre, kLea, kLag, kGra, kLow, kUpp, kTra, kTds, kDay, kEqu,
  kEas, kLab, kTha, kCri, kMul, kTc
};
// Choices of TRADEDAY that switch the regression on.
constexpr std::int64_t kTradeCom = 2, kTradeSig = 4;

constexpr int kCalendarUnfit = 3101;
constexpr int kMissingInSpan = 3102;
constexpr int kRunsAdditively = 3103;
constexpr int kOutsideRange = 1501;
constexpr int kBadValue = 1505;
constexpr int kMaxEaster = 25;

// Calendar check: 12 or 4 periods a year, not intraday, a panel span inside one individual.
void CheckCalendar(const runtime::ECalendar& cal, std::int64_t first, std::int64_t last) {
  if (cal.calendar_class != runtime::kPerYear || (cal.frequency != 12 && cal.frequency != 4) ||
      cal.panel_kind == runtime::kIntraday)
    runtime::ReportError(kCalendarUnfit, "");
  if (cal.panel_kind != runtime::kPanel) return;
  const std::int64_t r = cal.RecordLength();
  // Entries count from 1, so individual lengths of 40 put entries 40 and 41 in different
  // individuals. Only the two ends need testing, since everything between them lies in the same
  // individual when they do.
  if ((first - 1) / r != (last - 1) / r) {
    char detail[96];
    runtime::FormatString(detail, sizeof detail, " (period %ld, individual %ld, individual length %ld)",
                          static_cast<long>(cal.InnerEntry(last)), static_cast<long>((last - 1) / r + 1),
                          static_cast<long>(r));
    runtime::ReportError(kCalendarUnfit, detail);
  }
}

void CopyValues(language::SERIES* series, std::int64_t first, std::int64_t last, std::vector<double>& into) {
  const double* values = ReadableRange(series, first, last);
  // The source pointer starts at entry first, while the run's vectors are indexed by the entry
  // number itself.
  for (std::int64_t k = first; k <= last; ++k) into[static_cast<std::size_t>(k)] = values[k - first];
}

// Digits before the point of v (at least 1).
int IntegerDigits(double v) { return v >= 10.0 ? static_cast<int>(std::floor(std::log10(v))) + 1 : 1; }

// The sigma limits and the TDS multiple must be positive, the lower limit below the upper.
void CheckLimits(double lower, double upper, double tds) {
  // The negated comparisons also reject NaN, which would pass a plain test for zero or below.
  if (!(lower > 0.0)) runtime::ReportError(kBadValue, "LOW", lower, "> 0");
  if (!(upper > 0.0)) runtime::ReportError(kBadValue, "UPP", upper, "> 0");
  // The strict order keeps upper - lower above zero, and the graduated weights divide by that
  // difference.
  if (!(lower < upper)) {
    char bound[64];
    runtime::FormatString(bound, sizeof bound, "below UPP (%lg)", upper);
    runtime::ReportError(kBadValue, "LOW", lower, bound);
  }
  if (!(tds > 0.0)) runtime::ReportError(kBadValue, "TDS", tds, "> 0");
}

}  // namespace

// Order matters throughout: the calendar gives s, s sizes the arrays, the data may change the
// mode, and the regression is prepared before logs are taken. Output series are touched only after
// the iterations have finished.
void InstrX11() {
  using namespace x11;
  language::SERIES* series = SeriesParameter(1);
  if (series == nullptr) runtime::ReportError(506);
  const language::ESample range = FitRangeToSeries(EntryParameter(2), EntryParameter(3), series);
  CheckRange(range);
  ReadableRange(series, range.start, range.end);

  Run run;
  run.start = range.start, run.end = range.end;
  // When the multiplicative switch is given, it overrides the MODE option, and turning it off
  // means additive.
  run.mode = OptionGiven(kMul) ? (OptionSwitch(kMul) ? kMultiplicative : kAdditive)
                               : static_cast<int>(OptionInteger(kMod));
  if (run.mode == kPseudoAdditive && OptionGiven(kPre)) runtime::ReportError(209, "MODE=PSEUDOADD", "PREFACTORS");
  run.print_level = static_cast<int>(OptionInteger(kPri));
  run.graduate = OptionSwitch(kGra);
  run.lower = OptionReal(kLow), run.upper = OptionReal(kUpp);
  run.critical = OptionSet(kCri) ? OptionReal(kCri) : runtime::MissingValue();
  run.easter = static_cast<int>(OptionSet(kEas) ? OptionInteger(kEas) : 0);
  run.labor_day = static_cast<int>(OptionSet(kLab) ? OptionInteger(kLab) : 0);
  run.thanksgiving = static_cast<int>(OptionSet(kTha) ? OptionInteger(kTha) : 0);
  run.tds = OptionReal(kTds);
  CheckLimits(run.lower, run.upper, run.tds);
  const std::int64_t trade = OptionInteger(kTra);
  run.trading_day = trade >= kTradeCom && trade <= kTradeSig;
  // Zero passes because it is the value used when the option is not set, although the message
  // gives 1 as the lowest.
  if (run.easter < 0 || run.easter > kMaxEaster)
    runtime::ReportError(kOutsideRange, "EASTER", static_cast<long>(run.easter), 1L, static_cast<long>(kMaxEaster));

  run.calendar = language::WorkingCalendar();
  // After this check s can only be 12 or 4, which the filters and the cell widths below depend on.
  CheckCalendar(run.calendar, run.start, run.end);
  run.s = static_cast<int>(run.calendar.frequency);
  // At least two years are required: 24 monthly or 8 quarterly entries.
  if (run.end - run.start + 1 < 2 * run.s)
    runtime::ReportError(kOutsideRange, "number of entries", static_cast<long>(run.end - run.start + 1),
                         static_cast<long>(2 * run.s), static_cast<long>(std::numeric_limits<std::int32_t>::max()));
  const runtime::EDate first = run.calendar.EntryToDate(run.calendar.InnerEntry(run.start));
  // This numbers periods continuously across years, so the remainder by s is the zero-based
  // period. March 1990 in monthly data gives 1990 * 12 + 2 = 23882.
  run.start_period_index = static_cast<std::int64_t>(first.year) * run.s + first.period - 1;

  const std::int64_t leads = OptionGiven(kLea) ? OptionInteger(kLea) : 0;
  if (leads < 0) runtime::ReportError(kBadValue, "LEADS", static_cast<double>(leads), ">= 0");
  language::SERIES* extension = OptionSeries(kExt);
  run.extended_end = run.end + leads;
  if (leads > 0) {
    if (extension == nullptr) runtime::ReportError(210, "X11 with LEADS", "EXTENSION");
    ReadableRange(extension, run.end + 1, run.extended_end);
    // The leads can carry the span past the end of a panel individual even when the range itself
    // fits, so the check is repeated up to the extended end.
    CheckCalendar(run.calendar, run.start, run.extended_end);
  }
  // The arrays reach at least a year past the range. With end = 120 and s = 12, 6 leads give a top
  // of 132, while 24 leads give 144.
  run.top = std::max(run.end + run.s, run.extended_end);
  run.Allocate();
  CopyValues(series, run.start, run.end, run.a1);
  // Leads come from the extension's own entries after the range, so that series must be aligned
  // with the main one.
  if (leads > 0) CopyValues(extension, run.end + 1, run.extended_end, run.a1);
  const std::int64_t a = run.start, z = run.extended_end;
  bool nonpositive = false;
  // The leads are checked as well: a missing lead is an error, and a lead of zero or below also
  // forces the additive mode.
  for (std::int64_t k = a; k <= z; ++k) {
    const double v = run.a1[static_cast<std::size_t>(k)];
    if (!runtime::IsValidValue(v)) runtime::ReportError(kMissingInSpan);
    if (v <= 0.0) nonpositive = true;
  }
  language::SERIES* prior = OptionSeries(kPre);
  if (prior != nullptr) {
    // The prior factors must cover the leads too, not just the range.
    CopyValues(prior, a, z, run.prior);
    for (std::int64_t k = a; k <= z; ++k)
      if (!runtime::IsValidValue(run.prior[static_cast<std::size_t>(k)])) runtime::ReportError(kMissingInSpan);
    run.has_prior = true;
  }
  // The switch must come before Prepare and the log step, so that both see the final mode and no
  // log is taken of a series value of zero or below.
  if (nonpositive && run.mode != kAdditive) {
    runtime::ReportWarning(kRunsAdditively);
    run.mode = kAdditive;
  }

  // Pictures: cells of width 8 (monthly) or 11 (quarterly), the total 14 wide.
  const int width = run.s == 12 ? 8 : 11;
  const std::int64_t decimals = OptionInteger(kDec);
  if (decimals < 0) {
    double high = -HUGE_VAL, low = HUGE_VAL;
    for (std::int64_t k = a; k <= z; ++k) {
      // Entries excluded from the sample do not influence the picture, but the leads always do.
      if (k <= run.end && !range.Included(k)) continue;
      high = std::max(high, run.a1[static_cast<std::size_t>(k)]), low = std::min(low, run.a1[static_cast<std::size_t>(k)]);
    }
    // Each extreme is passed with its negative as well, so the chosen picture allows for either
    // sign.
    runtime::ChoosePictureV(width, run.cell_picture, 4, high, -high, low, -low);
  }
  run.cell_width = width;
  int total_width = 14;
  if (decimals >= 0) {
    // Every cell of d decimals takes one width, wide enough for the row totals of a year
    // (and the table total for the whole span), so that the columns stay aligned.
    double largest = 0.0;
    for (std::int64_t k = a; k <= z; ++k) largest = std::max(largest, std::fabs(run.a1[static_cast<std::size_t>(k)]));
    // Room is counted for a sign, the integer digits and, if there are decimals, the point and
    // those digits. A largest value of 1234.5 with s = 12 bounds a row total at 14814, so two
    // decimals need 1 + 5 + 3 = 9 places.
    const auto places = [&](double v) { return 1 + IntegerDigits(v) + (decimals > 0 ? static_cast<int>(decimals) + 1 : 0); };
    run.cell_width = std::max(width, places(largest * run.s));
    total_width = std::max(total_width, places(largest * static_cast<double>(z - a + 1)));
    runtime::FormatString(run.cell_picture, sizeof run.cell_picture, "%%%d.%ldlf", run.cell_width, static_cast<long>(decimals));
  }
  runtime::NumberPicture total;
  // The cell picture is copied in first because the format applied next carries a width but no
  // number of decimals.
  std::memcpy(total.picture, run.cell_picture, sizeof total.picture);
  char total_format[16];
  runtime::FormatString(total_format, sizeof total_format, "%%%dlf", total_width);
  total.FromFormat(total_format);
  std::memcpy(run.total_picture, total.picture, sizeof run.total_picture);

  Regression regression;
  // Prepare gets the data in their original scale, since the logs are taken only afterwards.
  regression.Prepare(run);
  if (run.mode == kLogAdditive)
    for (std::int64_t k = a; k <= z; ++k) {
      const auto i = static_cast<std::size_t>(k);
      run.a1[i] = std::log(run.a1[i]);
      if (run.has_prior) run.prior[i] = std::log(run.prior[i]);
    }
  RunIterations(run, regression);

  // Results: every target is reserved before any is written.
  language::SERIES* adjusted = OptionSeries(kAdj) != nullptr ? OptionSeries(kAdj) : SeriesParameter(4);
  language::SERIES* factors = OptionSeries(kFac) != nullptr ? OptionSeries(kFac) : SeriesParameter(5);
  language::SERIES* trend = OptionSeries(kTc);
  struct Target {
    language::SERIES* series;
    const std::vector<double>* values;
    std::int64_t last;
    double* out = nullptr;
  };
  // Factors are stored through the leads, while the adjusted series and the trend stop at the end
  // of the range.
  Target targets[] = {{adjusted, &run.sa, run.end}, {factors, &run.factors, z}, {trend, &run.trend, run.end}};
  for (Target& t : targets)
    if (t.series != nullptr) t.out = WritableRange(t.series, a, t.last);
  for (Target& t : targets)
    if (t.out != nullptr)
      for (std::int64_t k = a; k <= t.last; ++k) t.out[k - a] = (*t.values)[static_cast<std::size_t>(k)];
}

}  // namespace quob::transform

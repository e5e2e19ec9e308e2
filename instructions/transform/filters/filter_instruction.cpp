// FILTER: the filter polynomial from the type and options, the range by its lags (or the
// full range under an end treatment), and the values by the first rule that applies.
#include "instructions/transform/filters/filter_instruction.h"

#include <algorithm>
#include <vector>

#include "estimation/apply_lag_polynomial.h"
#include "estimation/filter_weights.h"
#include "instructions/transform/filters/filter_with_ends.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/filters/hp_trend_hook.h"
#include "instructions/transform/lagged_range.h"
#include "instructions/transform/filters/remove_trend_seasonal.h"
#include "instructions/transform/series/series_access.h"
#include "language/equation.h"
#include "language/matrix.h"
#include "language/series.h"
#include "language/working_calendar.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::transform {
namespace {

// Options of FILTER, in the order of its option list.
enum FilterOption { kEqu = 0, kTru = 1, kExt = 2, kTun = 3, kTyp = 4, kWid = 5, kBy = 6, kUni = 7, kWei = 8, kEnd = 9, kRem = 10 };
// Choices of TYPE and REMOVE.
enum FilterType { kGeneral = 1, kFlat = 2, kHenderson = 3, kSpencer = 4, kHp = 5, kHpDetrend = 6, kLagging = 7, kCentered = 8 };
enum RemoveChoice { kMean = 1, kTrend = 2, kSeasonal = 3, kBoth = 4 };

constexpr int kSpencerWidth = 1223;
constexpr int kNoSmoother = 4620;
constexpr int kBadValue = 1505;
constexpr int kEvenHenderson = 4510;

// A single lag 0 with weight 1 leaves both lag extremes at 0, so the range is not shortened for
// the choices that do not use a polynomial.
estimation::FilterWeights Identity() { return {{0}, {1.0}}; }

estimation::FilterWeights WeightsOption(bool centred) {
  auto* vector = static_cast<language::MATRIX*>(OptionObject(kWei));
  if (vector == nullptr) runtime::ReportError(615, 0L, 0L);
  // Accepts a row or a column: 1 x 5 and 5 x 1 both give 5 weights.
  const std::int64_t n = vector->Rows() == 1 ? vector->Cols() : vector->Rows();
  const auto* w = static_cast<const double*>(language::MATRIX::DataAtLeast(vector, n));
  return estimation::FilterFromWeights(w, n, centred, OptionSwitch(kUni));
}

estimation::FilterWeights ChosenFilter(std::int64_t type) {
  // The order of the tests sets the precedence: removal and the two HP types ignore any weights or
  // width, and given weights replace the width, but only for the lagging and centred types.
  if (OptionGiven(kRem) || type == kHp || type == kHpDetrend) return Identity();
  const std::int64_t width = OptionSet(kWid) ? OptionInteger(kWid) : 0;
  if (OptionGiven(kWei) && (type == kLagging || type == kCentered)) return WeightsOption(type == kCentered);
  switch (type) {
    case kFlat:
    case kCentered:
      return estimation::CenteredMovingAverage(width, OptionSet(kBy) ? OptionInteger(kBy) : 1);
    case kHenderson:
      if (width < 1) runtime::ReportError(kBadValue, "WIDTH", static_cast<double>(width), ">= 1 for HENDERSON");
      // An even width only draws a warning and is passed on unchanged.
      if (width % 2 == 0) runtime::ReportWarning(kEvenHenderson, static_cast<long>(width));
      return estimation::HendersonWeights(width);
    case kSpencer:
      // Any other width warns and then falls back to 15 terms, so 17 gives the 15-term filter.
      if (width != 0 && width != 15 && width != 21) runtime::ReportWarning(kSpencerWidth, "SPENCER", "15 or 21");
      return estimation::SpencerWeights(width == 21 ? 21 : 15);
    case kLagging:
      return estimation::LaggingMovingAverage(width);
    default:
      return estimation::FilterFromEquation(static_cast<const language::EQUATION*>(OptionObject(kEqu)));
  }
}

double HpLambda() {
  if (OptionGiven(kTun)) {
    const double lambda = OptionReal(kTun);
    // The negated comparison rejects NaN along with negative values.
    if (!(lambda >= 0.0)) runtime::ReportError(kBadValue, "TUNING", lambda, ">= 0 for HP and HPDETREND");
    return lambda;
  }
  const runtime::ECalendar& cal = language::WorkingCalendar();
  if (cal.IsUndatedKind()) return 100.0;
  const auto f = static_cast<double>(cal.frequency);
  // Frequency 4 gives 1600 and frequency 12 gives 14400; frequency 1 gives 100, the same as the
  // undated case above.
  return 100.0 * f * f;
}

// The trend of every individual of a panel calendar on its own (of the whole range otherwise).
void HpTrendByIndividual(HpTrendFunction hp, const double* x, const language::ESample& s, double lambda, double* v) {
  const std::int64_t periods = language::PanelPeriods();
  if (periods <= 0) {
    hp(x, s, lambda, v);
    return;
  }
  for (std::int64_t first = s.start; first <= s.end;) {
    language::ESample part = s;
    part.start = first;
    // Last entry of the individual that holds first, with entries counted from 1 and capped at the
    // sample end. With 10 periods and first = 13, (12 / 10 + 1) * 10 is 20, so the next part
    // starts at 21.
    part.end = std::min(s.end, ((first - 1) / periods + 1) * periods);
    hp(x, part, lambda, v);
    first = part.end + 1;
  }
}

}  // namespace

void InstrFIL() {
  language::SERIES* input = SeriesParameter(1);
  if (input == nullptr) runtime::ReportError(506);
  const std::int64_t type = OptionSet(kTyp) ? OptionInteger(kTyp) : std::int64_t{kGeneral};
  const estimation::FilterWeights filter = ChosenFilter(type);
  const double lambda = type == kHp || type == kHpDetrend ? HpLambda() : 0.0;
  std::int64_t smallest = 0, largest = 0;
  // Both extremes start from 0, so lag 0 always lies between them: lags 1 to 4 give 0 and 4, not 1
  // and 4.
  for (std::int64_t lag : filter.lags) smallest = std::min(smallest, lag), largest = std::max(largest, lag);
  // Under an end treatment the lags do not shorten the range, because ApplyFilterWithEnds checks
  // each term for availability itself.
  const bool ends = OptionSwitch(kTru) || OptionGiven(kExt);
  const language::ESample s =
      LaggedRange(EntryParameter(2), EntryParameter(3), input, ends ? 0 : smallest, ends ? 0 : largest);
  // Without an end treatment the input must also cover the entries the lags reach: lags -2 to 2
  // over 3..98 read 1..100.
  const double* x = ends ? EntryIndexedInput(input, s.start, s.end)
                         : EntryIndexedInput(input, s.start - largest, s.end - smallest);
  language::SERIES* target = SeriesParameter(4);
  if (target == nullptr) target = input;
  // The output may start at another entry than the input range; its length stays that of the
  // range.
  const std::int64_t first = ParameterGiven(5) ? EntryParameter(5) : s.start;
  // Into the target directly when it is another series; else through a work array.
  std::vector<double> work;
  double* v = nullptr;
  if (target != input) {
    // Subtracting s.start lets v be indexed by input entry while the storage begins at first. With
    // s.start = 5 and first = 1, v[5] is entry 1 of the target.
    v = WritableRange(target, first, first + (s.end - s.start)) - s.start;
  } else {
    // Writing straight into the input would overwrite values that later entries still need as
    // lagged terms, so the results wait here until the final copy.
    work.resize(static_cast<std::size_t>(s.end - s.start + 1));
    v = work.data() - s.start;
  }
  if (type == kHp || type == kHpDetrend) {
    HpTrendFunction hp = InstalledHpTrend();
    if (hp == nullptr) runtime::ReportError(kNoSmoother);
    HpTrendByIndividual(hp, x, s, lambda, v);
    // At this point v holds the trend, which is replaced in place by the value less the trend.
    // Entries without a usable value become missing here, while plain HP keeps what the smoother
    // wrote.
    if (type == kHpDetrend)
      for (std::int64_t t = s.start; t <= s.end; ++t)
        v[t] = runtime::IsValidValue(x[t]) && s.Included(t) ? x[t] - v[t] : runtime::MissingValue();
  } else if (OptionGiven(kRem)) {
    const std::int64_t remove = OptionInteger(kRem);
    std::int64_t period = 1;
    if (remove == kSeasonal || remove == kBoth) {
      // A positive width overrides the calendar frequency. When seasonals are not asked for, the
      // period stays 1 and the single dummy acts as the mean.
      period = OptionSet(kWid) && OptionInteger(kWid) > 0 ? OptionInteger(kWid) : language::WorkingCalendar().frequency;
    }
    RemoveTrendSeasonal(x, v, s, period, remove == kTrend || remove == kBoth);
  } else if (ends) {
    // An explicit treatment wins when both options are given; the switch alone means zeros.
    const int treatment = OptionSwitch(kTru) && !OptionGiven(kExt) ? kEndZeros : static_cast<int>(OptionInteger(kExt));
    ApplyFilterWithEnds(x, v, s, filter.View(), treatment, OptionSet(kTun) ? OptionReal(kTun) : 3.5,
                        language::PanelPeriods());
  } else {
    estimation::ApplyLagPolynomial(x, v, s, filter.View(), language::PanelPeriods());
  }
  // The work array starts at offset 0, so it is copied as a whole to the range that begins at
  // first.
  if (target == input) std::copy(work.begin(), work.end(), WritableRange(target, first, first + (s.end - s.start)));
}

}  // namespace quob::transform

// DUMMY: outlier, level shift, temporary change, span and ramp dummies, and the share of a
// yearly date window that falls in each period.
#include "instructions/transform/series/dummy_instruction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/series/series_access.h"
#include "interpreter/builtins/expression_bodies.h"
#include "language/matrix.h"
#include "language/sample.h"
#include "language/series.h"
#include "language/working_calendar.h"
#include "runtime/calendar/day_number.h"
#include "runtime/errors/error_report.h"

namespace quob::transform {
namespace {

// Options of DUMMY, in the order of its option list.
enum DummyOption { kAo = 3, kLs = 4, kTc = 5, kFro = 6, kTo = 7, kDfr = 8, kDto = 9, kWfr = 10, kWto = 11, kRate = 12, kRam = 13 };

// Fills a target series with one kind of dummy variable, chosen by the options. InstrDUM settles
// the range and exclusions, zeroes the included entries, and then lets one branch overwrite those
// that differ from zero. A date window is handled first and ends the instruction; after it come
// AO, LS, TC and finally the FROM/TO span or ramp. Because zeros are written first, a branch may
// leave early and still give a complete result.
constexpr int kMissingOption = 210;
constexpr int kBadValue = 1502;

// An entry option, kNotGiven when absent.
std::int64_t EntryOption(int k) { return OptionGiven(k) ? OptionInteger(k) : kNotGiven; }

// One end of the date window: (month, day) or (month, n, weekday).
struct WindowEnd {
  // When nth is set, day holds the count n and weekday selects the day; otherwise day is the day
  // of the month.
  std::int64_t month = 1, day = 1, weekday = 0;
  bool nth = false;
  std::int64_t DayIn(int year, std::int64_t month_shifted, std::int64_t offset) const {
    std::int64_t d = day;
    if (nth) {
      // The n-th weekday of the month, with the month carried into the year first.
      const std::int64_t m0 = month_shifted - 1;
      // The division rounds down for negative values too. Month -1 gives m0 = -2, so the year
      // drops by one and the month becomes 11; month 14 becomes month 2 of the next year.
      const int y = year + static_cast<int>(m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
      const int m = static_cast<int>(m0 - 12 * (y - year)) + 1;
      d = interp::NthWeekdayOfMonth(y, m, static_cast<int>(weekday), static_cast<int>(day));
      return runtime::DayNumber(y, m, static_cast<int>(d)) - offset;
    }
    // The shifted month is passed on as it is, so this path relies on DayNumber to carry months
    // outside 1 to 12 into the year.
    return runtime::DayNumber(year, static_cast<int>(month_shifted), static_cast<int>(d)) - offset;
  }
};

WindowEnd ReadWindowEnd(int option, const char* name) {
  auto* vector = static_cast<language::MATRIX*>(OptionObject(option));
  if (vector == nullptr) runtime::ReportError(615, 0L, 0L);
  const auto* v = static_cast<const std::int64_t*>(language::MATRIX::DataAtLeast(vector, 0));
  const std::int64_t n = vector->ElementCount();
  // The length decides the form: two elements are month and day, three are month, n and weekday.
  if (n != 2 && n != 3) {
    char what[32];
    std::snprintf(what, sizeof what, "%s length", name);
    runtime::ReportError(kBadValue, what, static_cast<long>(n), "2 or 3");
  }
  WindowEnd w;
  w.month = v[0];
  w.day = v[1];
  if (n == 3) w.nth = true, w.weekday = v[2];
  return w;
}

void WindowShares(double* data, const language::ESample& s) {
  const WindowEnd from = ReadWindowEnd(kDfr, "DFR"), to = ReadWindowEnd(kDto, "DTO");
  // The offsets are in days and are subtracted from the window's ends, so a positive value moves
  // an end earlier. Without the option the end stays put.
  const std::int64_t wfr = OptionSet(kWfr) ? OptionInteger(kWfr) : 0, wto = OptionSet(kWto) ? OptionInteger(kWto) : 0;
  const runtime::ECalendar& cal = language::WorkingCalendar();
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!s.Included(t)) continue;
    const runtime::DaySpan span = cal.DateSpan(cal.EntryToDate(t));
    // span.end is the day after the period, so one is taken off to make l the last day inside it.
    const auto h = static_cast<std::int64_t>(span.first), l = static_cast<std::int64_t>(span.end) - 1;
    const runtime::CivilDate date = runtime::DayNumberToDate(h);
    // A window with b < a crosses the year end. For December to February, a January period moves
    // the start to month 0, last December, while a December period moves the end to month 14, next
    // February.
    std::int64_t a = from.month, b = to.month;
    if (b < a) {
      if (date.month < a) a -= 12;
      else if (date.month > b) b += 12;
    }
    const std::int64_t e = from.DayIn(date.year, a, wfr), g = to.DayIn(date.year, b, wto);
    // The share is the overlap divided by the window's length. A window on days 1 to 10 and a
    // period on days 4 to 20 share 7 days, which gives 0.7. Periods that miss the window keep
    // their zero, and g >= e keeps the divisor positive.
    if (l >= e && h <= g && g >= e)
      data[t - s.start] = static_cast<double>(std::min(g, l) - std::max(h, e) + 1) / static_cast<double>(g - e + 1);
  }
}

// Clips first..last to the range, so callers may pass entries outside it or a reversed pair, and
// then nothing is written there.
void SetEntries(double* data, const language::ESample& s, std::int64_t first, std::int64_t last, double value) {
  for (std::int64_t t = std::max(first, s.start); t <= std::min(last, s.end); ++t)
    if (s.Included(t)) data[t - s.start] = value;
}

}  // namespace

void InstrDUM() {
  language::ESample s = DefaultRange(EntryParameter(2), EntryParameter(3), RangeRules{true, false, false, false});
  language::SERIES* target = SeriesParameter(1);
  if (target == nullptr) {
    runtime::ReportWarning(403, "DUMMY", "series");
    return;
  }
  const std::vector<std::int64_t>& list = language::GetSampleState().exclusion_list;
  if (!list.empty()) language::ESample::FromExclusionList(s, list.data());
  double* data = WritableRange(target, s.start, s.end);
  // Only included entries are zeroed; excluded ones are not written by this instruction.
  SetEntries(data, s, s.start, s.end, 0.0);
  const bool dfr = OptionGiven(kDfr), dto = OptionGiven(kDto);
  // The two ends of the window are needed together, so giving just one is an error that names the
  // other.
  if (dfr != dto) runtime::ReportError(kMissingOption, dfr ? "DUMMY with DFR" : "DUMMY with DTO", dfr ? "DTO" : "DFR");
  if (dfr) {
    WindowShares(data, s);
    return;
  }
  const std::int64_t ao = EntryOption(kAo), ls = EntryOption(kLs), tc = EntryOption(kTc);
  const std::int64_t fro = EntryOption(kFro), to = EntryOption(kTo);
  if (ao != kNotGiven) {
    SetEntries(data, s, ao, ao, 1.0);
  } else if (ls != kNotGiven) {
    std::int64_t f = fro != kNotGiven && fro >= s.start ? fro : s.start;
    if (fro != kNotGiven && fro > ls) f = s.start;
    // The shift is coded as -1 before LS and 0 from LS on: with range 1 to 100 and LS = 40,
    // entries 1 to 39 get -1. An LS past the end makes the whole range -1, and one at or before
    // the start leaves it zero.
    const std::int64_t u = std::max(ls > s.end ? s.end + 1 : ls, s.start);
    SetEntries(data, s, f, u - 1, -1.0);
  } else if (tc != kNotGiven) {
    if (tc < s.start || tc > s.end) return;
    const runtime::ECalendar& cal = language::WorkingCalendar();
    double r = 0.7;
    // The default of 0.7 is a monthly rate, rescaled to the calendar's frequency: quarterly data
    // get 0.7 cubed, 0.343.
    if (OptionGiven(kRate)) r = OptionReal(kRate);
    else if (cal.calendar_class == runtime::kPerYear && cal.frequency > 0) r = std::pow(0.7, 12.0 / cal.frequency);
    // The change starts at 1 in entry tc. The power counts elapsed entries, so an excluded entry
    // is skipped but still adds to the decay.
    for (std::int64_t t = tc; t <= s.end; ++t)
      if (s.Included(t)) data[t - s.start] = std::pow(r, static_cast<double>(t - tc));
  } else {
    const std::int64_t f = fro == kNotGiven || fro < s.start ? s.start : fro;
    const std::int64_t g = to == kNotGiven || to > s.end ? s.end : to;
    if (!OptionSwitch(kRam)) {
      SetEntries(data, s, f, g, 1.0);
      return;
    }
    // The ramp is flat at f - g up to f, then climbs by 1 per entry to zero at g. With f = 10 and
    // g = 14 it is -4 through entry 10, then -3, -2, -1, and 0 from 14 on.
    SetEntries(data, s, s.start, f, static_cast<double>(f - g));
    for (std::int64_t t = f + 1; t <= g - 1; ++t) SetEntries(data, s, t, t, static_cast<double>(t - g));
  }
}

}  // namespace quob::transform

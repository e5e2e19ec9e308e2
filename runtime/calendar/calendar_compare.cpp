// Relating entries of two calendar schemes: mapping an entry and comparing two entries' periods.
#include <algorithm>
#include <cmath>

#include "runtime/calendar/calendar.h"
#include "runtime/calendar/day_number.h"
#include "runtime/errors/error_report.h"

namespace quob::runtime {

namespace {

// True when one PerYear frequency is a multiple of the other.
bool CommensurablePerYear(const ECalendar& a, const ECalendar& b) {
  if (a.calendar_class != kPerYear || b.calendar_class != kPerYear) return false;
  if (a.frequency < 1 || b.frequency < 1) return false;
  return a.frequency % b.frequency == 0 || b.frequency % a.frequency == 0;
}

// Inner entry of the target between two PerYear calendars whose frequencies divide.
std::int64_t MapPerYear(const EDate& date, const ECalendar& source, const ECalendar& target, int mode) {
  const std::int64_t f = source.frequency;
  const std::int64_t e = target.frequency;
  const std::int64_t years = FullYear(date.year) - FullYear(target.start_year);
  const std::int64_t p = date.period;
  if (e < f) {
    const std::int64_t d = f / e;
    return e * years + (p - 1 + (mode == 1 ? d - 1 : 0)) / d - target.start_period + 2;
  }
  return (p - mode) * (e / f) + e * years + mode - target.start_period + 1;
}

// Inner entry of the target through day spans.
std::int64_t MapBySpan(const EDate& date, const ECalendar& source, const ECalendar& target, int mode) {
  const DaySpan span = source.DateSpan(date);
  if (mode == 0) {
    // The entry that holds the last day: the one found for the end day, or the one before it
    // when the entry found starts at or after the end day.
    std::int64_t r = target.EntryOfDayNumber(static_cast<std::int64_t>(std::floor(span.end)));
    if (target.DateSpan(target.EntryToDate(r)).first >= span.end) --r;
    return r;
  }
  std::int64_t r = target.EntryOfDayNumber(static_cast<std::int64_t>(std::ceil(span.first)));
  if (span.first > target.DateSpan(target.EntryToDate(r)).first) ++r;
  return r;
}

// Position of a PerYear period in units of the finer of two frequencies.
DaySpan PerYearUnits(const EDate& date, std::int64_t frequency, std::int64_t finest) {
  const std::int64_t per = finest / frequency;
  const double first = static_cast<double>(FullYear(date.year) * finest + (date.period - 1) * per);
  return {first, first + static_cast<double>(per)};
}

// Overlap of [f1, e1) with [f2, e2) as a share of the second, or +-2 when they are apart.
double OverlapShare(DaySpan a, DaySpan b) {
  if (b.first >= a.end) return 2;
  if (b.end <= a.first) return -2;
  return std::fabs((std::min(a.end, b.end) - std::max(a.first, b.first)) / (b.end - b.first));
}

}  // namespace

std::int64_t MapEntry(std::int64_t n, const ECalendar& source, const ECalendar& target, int mode) {
  if ((target.IsUndatedKind() && target.panel_kind == kNoPanel) ||
      (source.IsUndatedKind() && source.panel_kind == kNoPanel)) {
    return n;
  }
  if ((source.panel_kind == kPanel) != (target.panel_kind == kPanel)) ReportError(1838);
  std::int64_t i = 1;
  std::int64_t inner = n;
  const std::int64_t rs = source.RecordLength();
  if (source.panel_kind == kPanel) {
    i = (n - 1) / rs + 1;
    inner = (n - 1) % rs + 1;
  } else if (source.panel_kind == kIntraday) {
    i = (n - 1) % rs + 1;
    inner = (n - 1) / rs + 1;
  }
  const EDate date = source.EntryToDate(inner);
  if (target.panel_kind == kIntraday) i = mode == 0 ? target.RecordLength() : 1;
  std::int64_t r = inner;
  if (!target.IsUndatedKind() && !source.IsUndatedKind()) {
    r = CommensurablePerYear(source, target) ? MapPerYear(date, source, target, mode)
                                             : MapBySpan(date, source, target, mode);
  }
  const std::int64_t rt = target.RecordLength();
  if (target.panel_kind == kPanel) return (i - 1) * rt + r;
  if (target.panel_kind == kIntraday) return i + rt * (r - 1);
  return r;
}

double CompareEntryDates(std::int64_t a, const EDate& date1, const ECalendar& cal1, std::int64_t b,
                         const EDate& date2, const ECalendar& cal2) {
  const bool panel1 = cal1.panel_kind == kPanel;
  const bool panel2 = cal2.panel_kind == kPanel;
  if (panel1 && panel2) {
    if (a < b) return 2;
    if (a > b) return -2;
  } else if (panel1) {
    if (cal2.panel_kind == kIntraday) return 0;
    if (a > 1) return -2;
  } else if (panel2) {
    if (cal1.panel_kind == kIntraday) return 0;
    if (b > 1) return 2;
  }
  if (cal1.IsUndatedKind() || cal2.IsUndatedKind()) {
    const std::int64_t x = cal1.IsUndatedKind() ? date1.number : cal1.DateToEntry(date1);
    const std::int64_t y = cal2.IsUndatedKind() ? date2.number : cal2.DateToEntry(date2);
    return x < y ? 2 : (x == y ? 1 : -2);
  }
  double share;
  if (CommensurablePerYear(cal1, cal2)) {
    const std::int64_t finest = std::max(cal1.frequency, cal2.frequency);
    share = OverlapShare(PerYearUnits(date1, cal1.frequency, finest), PerYearUnits(date2, cal2.frequency, finest));
  } else {
    share = OverlapShare(cal1.DateSpan(date1), cal2.DateSpan(date2));
  }
  if (share != 1 || cal2.panel_kind != kIntraday) return share;
  if (cal1.panel_kind != kIntraday) return 1;
  // Same day on both sides: compare the positions within the day.
  const double r1 = static_cast<double>(cal1.RecordLength());
  const double r2 = static_cast<double>(cal2.RecordLength());
  const double p1 = static_cast<double>((a - 1) % cal1.RecordLength());
  const double p2 = static_cast<double>((b - 1) % cal2.RecordLength());
  return OverlapShare({p1 / r1, (p1 + 1) / r1}, {p2 / r2, (p2 + 1) / r2});
}

}  // namespace quob::runtime

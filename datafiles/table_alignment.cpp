// Putting series of different calendars on one time axis: positions, the common calendar and
// its range, and the entry of a series at a position.
#include <algorithm>

#include "datafiles/base_copy.h"
#include "runtime/calendar/day_number.h"
#include "runtime/errors/error_report.h"

namespace quob::datafiles {

using runtime::ECalendar;
using runtime::EDate;

namespace {

// Places series of different calendars on one axis of positions, where p is a time and q a panel
// individual or a sub-period of the day. SetCommonCalendar takes the first series and must run
// before MergeCalendar, which widens the shared common calendar and the range range_first to
// range_last for a further series. FirstPosition and AdvancePosition then walk that range, and
// SeriesHasValue turns a position back into an entry of one series. p counts periods from year 1,
// day numbers, or plain entries when undated.
constexpr int kCalendarMismatch = 1838;

// The remainder is never negative for a positive b, unlike that of %: -1 and 7 give 6. Days and
// years before a calendar's start depend on this.
std::int64_t FloorMod(std::int64_t a, std::int64_t b) {
  const std::int64_t r = a % b;
  return r < 0 ? r + b : r;
}

// Unset or negative frequencies count as 1, so the result can be used as a divisor.
std::int64_t Frequency(const ECalendar& c) { return c.frequency < 1 ? 1 : c.frequency; }

bool IsDayBased(const ECalendar& c) { return c.UsesDayNumbers(); }

// The class a calendar has for merging: years per period joins periods per year.
int MergeClass(const ECalendar& c) {
  if (c.calendar_class == runtime::kYearsPer) return runtime::kPerYear;
  if (c.calendar_class == runtime::kIrregular) return runtime::kUndated;
  if (c.calendar_class == runtime::kDaysPer) return runtime::kPerWeek;
  return c.calendar_class;
}

// Panel individual (or sub-period) and time entry of a full entry.
void SplitEntry(const ECalendar& c, std::int64_t n, std::int64_t& q, std::int64_t& time_entry) {
  const std::int64_t r = c.RecordLength();
  q = 1;
  time_entry = n;
  if (c.panel_kind == runtime::kPanel) {
    // With records of 10, entry 23 is time entry 3 of individual 3.
    q = (n - 1) / r + 1;
    time_entry = (n - 1) % r + 1;
  } else if (c.panel_kind == runtime::kIntraday) {
    // Here the sub-period runs fastest: with 8 a day, entry 23 is sub-period 7 of time entry 3.
    q = (n - 1) % r + 1;
    time_entry = (n - 1) / r + 1;
  }
}

// Whether day number p is an entry of a day-based calendar by its own rule.
bool DayIsEntry(const ECalendar& k, std::int64_t p) {
  switch (k.calendar_class) {
    case runtime::kPerWeek:
      // Day 1 opens a week, and the first Frequency days of each week are entries: with 5, days 1
      // to 5 are, 6 and 7 are not, and 8 is again.
      return FloorMod(p + 6, 7) < Frequency(k);
    case runtime::kDaysPer:
      return FloorMod(p - k.start_number, Frequency(k)) == 0;
    case runtime::kMapped:
      for (std::int64_t i = 0; i < k.mapping_count; ++i) {
        if (static_cast<std::int64_t>(k.mapping_table[i]) == p) return true;
      }
      return false;
    default:
      return true;
  }
}

}  // namespace

std::int64_t EBaseCopy::TimePosition(const ECalendar& c, std::int64_t inner_entry) const {
  if (c.IsUndatedKind()) return inner_entry;
  const EDate date = c.EntryToDate(inner_entry);
  if (c.calendar_class == runtime::kPerYear) {
    // Monthly data for period 3 of 2001 give 2000 * 12 + 3 = 24003.
    return (runtime::FullYear(date.year) - 1) * Frequency(c) + date.period;
  }
  if (c.calendar_class == runtime::kYearsPer) return runtime::FullYear(date.year);
  return runtime::DayNumber(runtime::FullYear(date.year), date.period, date.day);
}

void EBaseCopy::EntriesToPositions(const CopyInfo& info, TablePosition& first,
                                   TablePosition& last) const {
  std::int64_t t = 0;
  SplitEntry(info.calendar, info.first, first.q, t);
  first.p = TimePosition(info.calendar, t);
  SplitEntry(info.calendar, info.last, last.q, t);
  last.p = TimePosition(info.calendar, t);
  // The table shows every sub-period of each day, so the ends found by SplitEntry do not bound q.
  // Entries 5 to 20 with 8 a day would otherwise give q from 5 to 4.
  if (info.calendar.panel_kind == runtime::kIntraday) {
    first.q = 1;
    last.q = info.calendar.RecordLength();
  }
}

void EBaseCopy::SetCommonCalendar(const CopyInfo& info) {
  common = info.calendar;
  // Stays as the first series has it while merging changes common; PositionWanted counts its
  // entries by this calendar.
  reference_ = info.calendar;
  if (common.calendar_class == runtime::kYearsPer) {
    // Several years per entry: the table is annual and every year of the range is a row.
    common.calendar_class = runtime::kPerYear;
    common.frequency = 1;
  }
  EntriesToPositions(info, range_first, range_last);
  if (!common.IsUndatedKind()) {
    common.start_year = 1;
    common.start_period = 1;
    common.start_day = 1;
    common.start_number = 1;
  }
  if (IsDayBased(info.calendar)) {
    // Days-per-period tables keep the first entry's day as their anchor, so that entries
    // of several days fall on the table's own steps.
    const std::int64_t first_day = range_first.p;
    common.start_number = info.calendar.calendar_class == runtime::kDaysPer
                              ? static_cast<std::int32_t>(first_day)
                              : static_cast<std::int32_t>(FloorMod(first_day + 6, 7) + 1);
    // The weekday from 1 to 7: day 10 gives (10 + 6) mod 7 + 1 = 3.
    common.start_day = static_cast<std::int16_t>(FloorMod(first_day + 6, 7) + 1);
  }
}

void EBaseCopy::RescaleFrequency(std::int64_t new_frequency) {
  const std::int64_t old = Frequency(common);
  if (new_frequency == old) return;
  // Multiplies before dividing, so a position moves to the first fine period inside it: from 4 to
  // 12 a year, 8002 becomes 12 * 8001 / 4 + 1 = 24004, the fourth month of 2001.
  range_first.p = new_frequency * (range_first.p - 1) / old + 1;
  range_last.p = new_frequency * (range_last.p - 1) / old + 1;
  common.frequency = static_cast<std::int32_t>(new_frequency);
}

void EBaseCopy::MergeCalendar(const CopyInfo& info) {
  const ECalendar& k = info.calendar;
  if (MergeClass(k) != MergeClass(common) || (k.panel_kind != common.panel_kind)) {
    runtime::ReportError(kCalendarMismatch);
  }
  TablePosition first, last;
  EntriesToPositions(info, first, last);
  if (MergeClass(k) == runtime::kPerYear) {
    const std::int64_t f = Frequency(common);
    if (k.calendar_class == runtime::kYearsPer) {
      // One position per year: its first period in the table's frequency.
      first.p = (first.p - 1) * f + 1;
      last.p = (last.p - 1) * f + 1;
    } else {
      const std::int64_t s = Frequency(k);
      const std::int64_t g = std::max(f, s);
      // One frequency must divide the other: 4 and 12 merge at 12, while 4 and 6 are a mismatch.
      if (g % f != 0 || g % s != 0) runtime::ReportError(kCalendarMismatch);
      first.p = g * (first.p - 1) / s + 1;
      last.p = g * (last.p - 1) / s + 1;
      // Brings the existing range to frequency g as well, which has to happen before the minimum
      // and maximum below compare the two ranges.
      RescaleFrequency(g);
    }
  } else if (IsDayBased(k)) {
    MergeDays(k, first.p);
  }
  range_first.p = std::min(range_first.p, first.p);
  range_last.p = std::max(range_last.p, last.p);
  if (common.panel_kind == runtime::kPanel) {
    range_first.q = std::min(range_first.q, first.q);
    range_last.q = std::max(range_last.q, last.q);
  } else if (common.panel_kind == runtime::kIntraday) {
    // The longest day sets the sub-periods of the table; PositionValid turns away those beyond a
    // shorter series' own day.
    common.panel_record_length = std::max(common.panel_record_length, k.panel_record_length);
    range_first.q = 1;
    range_last.q = common.RecordLength();
  }
}

void EBaseCopy::MergeDays(const ECalendar& k, std::int64_t first_day) {
  const std::int64_t f = Frequency(common);
  const std::int64_t g = Frequency(k);
  const int a = common.calendar_class;
  const int b = k.calendar_class;
  if (a == runtime::kPerWeek && b == runtime::kPerWeek) {
    // Both count from the same first weekday, so the larger frequency contains the days of the
    // smaller: 5 and 7 give 7.
    common.frequency = static_cast<std::int32_t>(std::max(f, g));
    return;
  }
  if (a == runtime::kDaysPer && b == runtime::kDaysPer) {
    const std::int64_t small = std::min(f, g);
    const bool divides = std::max(f, g) % small == 0;
    // Steps of 7 and 14 days share the 7-day grid only if their anchors lie a multiple of 7 apart:
    // 3 and 17 do, 3 and 18 do not and fall back to every day.
    const bool aligned = FloorMod(first_day - common.start_number, small) == 0;
    common.frequency = static_cast<std::int32_t>(divides && aligned ? small : 1);
    if (g < f && divides && aligned) common.start_number = static_cast<std::int32_t>(first_day);
    return;
  }
  if ((a == runtime::kPerWeek || a == runtime::kDaysPer) &&
      (b == runtime::kPerWeek || b == runtime::kDaysPer) && f * g == 7) {
    return;
  }
  // A step of one day makes each day a row, and PositionValid then picks a series' own days from
  // them.
  common.calendar_class = runtime::kDaysPer;
  common.frequency = 1;
  common.mapping_table = nullptr;
  common.mapping_count = 0;
}

std::int64_t EBaseCopy::PositionToEntry(const ECalendar& k, const TablePosition& position) const {
  const std::int64_t p = position.p;
  std::int64_t e = p;
  if (IsDayBased(k)) {
    e = k.EntryOfDayNumber(p);
  } else if (k.calendar_class == runtime::kPerYear) {
    const std::int64_t f = Frequency(k);
    // Rounds down to the coarser period holding p: from 12 to 4 a year, 24004 and 24005 both give
    // 8002. The next line counts from the start, so a series starting in period 1 of 2000 has
    // entry 6 there.
    const std::int64_t scaled = f * (p - 1) / Frequency(common) + 1;
    e = scaled - ((runtime::FullYear(k.start_year) - 1) * f + k.start_period - 1);
  } else if (k.calendar_class == runtime::kYearsPer) {
    const std::int64_t year = (p - 1) / Frequency(common) + 1;
    const std::int64_t years = Frequency(k);
    const std::int64_t offset = year - runtime::FullYear(k.start_year);
    // Divides rounding down, so years before the start give entry 0 or less: with 5 years per
    // entry from 2000, 2003 is entry 1 and 1999 is entry 0, where plain division would give 1.
    e = (offset - FloorMod(offset, years)) / years + 1;
  }
  // Undoes SplitEntry: individual 3, entry 3 and records of 10 give 23 again.
  if (k.panel_kind == runtime::kPanel) return (position.q - 1) * k.RecordLength() + e;
  if (k.panel_kind == runtime::kIntraday) return (e - 1) * k.RecordLength() + position.q;
  return e;
}

bool EBaseCopy::PositionValid(const ECalendar& k, const TablePosition& position) const {
  if (common.panel_kind == runtime::kIntraday && position.q > k.RecordLength()) return false;
  const std::int64_t p = position.p;
  if (common.calendar_class == runtime::kPerYear) {
    if (k.calendar_class == runtime::kYearsPer) {
      const std::int64_t f = Frequency(common);
      const std::int64_t year = (p - 1) / f + 1;
      // A value covering several years stands only in the first period of the year that opens it.
      return FloorMod(p - 1, f) == 0 && FloorMod(year - runtime::FullYear(k.start_year), Frequency(k)) == 0;
    }
    const std::int64_t step = Frequency(common) / Frequency(k);
    // A step of 0, from a series finer than the table, has to be caught before FloorMod divides by
    // it. With 12 and 4 a year the step is 3, so 24004 holds the quarter's value and 24005 does
    // not.
    return step < 1 || FloorMod(p - 1, step) == 0;
  }
  if (IsDayBased(common)) return DayIsEntry(common, p) && DayIsEntry(k, p);
  return true;
}

bool EBaseCopy::PositionWanted(ECopySource& source, const TablePosition& position) const {
  if (!PositionValid(common, position)) return false;
  return source.EntryWanted(PositionToEntry(reference_, position));
}

std::int64_t EBaseCopy::SeriesEntryAt(const CopyInfo& info, const TablePosition& position) const {
  return PositionToEntry(info.calendar, position);
}

bool EBaseCopy::SeriesHasValue(ECopySource& source, const CopyInfo& info, const TablePosition& position,
                               std::int64_t& entry) const {
  // Validity is tested before the conversion, since PositionToEntry rounds and would repeat a
  // quarter's value in all its months. When this returns false, entry is left unset.
  if (!info.has_data || !PositionValid(info.calendar, position)) return false;
  entry = SeriesEntryAt(info, position);
  return entry >= info.first && entry <= info.last && source.EntryWanted(entry);
}

TablePosition EBaseCopy::FirstPosition() const {
  TablePosition position = range_first;
  if (common.panel_kind == runtime::kIntraday) position.q = 1;
  return position;
}

bool EBaseCopy::AdvancePosition(TablePosition& position) const {
  // Sub-periods run fastest within a day, while a panel below runs through all times of one
  // individual before the next. Positions that PositionValid rejects are stepped on too.
  if (common.panel_kind == runtime::kIntraday) {
    if (position.q < common.RecordLength()) {
      ++position.q;
      return true;
    }
    position.q = 1;
    return ++position.p <= range_last.p;
  }
  if (position.p < range_last.p) {
    ++position.p;
    return true;
  }
  if (common.panel_kind == runtime::kPanel && position.q < range_last.q) {
    ++position.q;
    // Each further individual starts again at the first time of the common range, not at its own
    // first entry.
    position.p = range_first.p;
    return true;
  }
  return false;
}

}  // namespace quob::datafiles

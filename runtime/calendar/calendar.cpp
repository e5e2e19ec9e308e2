// Entry and date conversions of the calendar schemes.
#include "runtime/calendar/calendar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "runtime/calendar/day_number.h"
#include "runtime/errors/error_report.h"

namespace quob::runtime {

static_assert(sizeof(ECalendar) == 48, "a calendar is a 48-byte value");

namespace {

constexpr int kErrYearOutOfRange = 4104;

// Floor division for a positive divisor.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  // Division rounds toward zero, so a negative quotient with a remainder is lowered by one: -1 / 4
  // gives 0 and becomes -1, the year before the start.
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// A year as a date holds it; one beyond the 16-bit year is error 4104, never a wrapped year.
std::int16_t DateYear(std::int64_t year) {
  if (year < INT16_MIN || year > INT16_MAX) ReportError(kErrYearOutOfRange, year);
  return static_cast<std::int16_t>(year);
}

// A date's year brought to the century convention of the start year.
int AlignYear(int year, int start_year) {
  // A two-digit year follows a four-digit start (95 with start 1990 is 1995), and a four-digit
  // year follows a two-digit start (1995 with start 90 is 95).
  if (start_year > 1000 && year <= 1000 && year < 100) return year + 1900;
  if (year > 1000 && start_year < 100) return year - 1900;
  return year;
}

EDate DateOfDay(std::int64_t day_number) {
  const CivilDate c = DayNumberToDate(day_number);
  EDate date;
  date.year = DateYear(c.year);
  date.period = static_cast<std::int16_t>(c.month);
  date.day = static_cast<std::uint16_t>(c.day);
  return date;
}

std::int64_t DayOfDate(const EDate& date) { return DayNumber(date.year, date.period, date.day); }

// Period of a day within a year of PerYear periods that do not divide the months.
std::int64_t PeriodOfDayInYear(int year, int month, int day, std::int64_t frequency) {
  // Days since January 1 are scaled to a 365-day year: with 52 periods, February 1 is 31 days in,
  // 31 * 52 / 365 = 4, so period 5.
  return (DayNumber(year, month, day) - DayNumber(year, 1, 1)) * frequency / 365 + 1;
}

bool MonthsDivide(std::int64_t frequency) { return frequency > 0 && 12 % frequency == 0; }

}  // namespace

bool ECalendar::IsUndatedKind() const {
  return calendar_class == kUndated || calendar_class == kIrregular ||
         (calendar_class == kMapped && mapping_table == nullptr);
}

// PerYear and YearsPer are in neither group, so this is not the opposite of IsUndatedKind.
bool ECalendar::UsesDayNumbers() const {
  return calendar_class == kPerWeek || calendar_class == kDaysPer ||
         (calendar_class == kMapped && mapping_table != nullptr);
}

std::int64_t ECalendar::RecordLength() const {
  return panel_record_length < 1 ? 1 : panel_record_length;
}

std::int64_t ECalendar::InnerEntry(std::int64_t n) const {
  // With a record length of 8, entry 23 is inner entry 7 in a panel but inner entry 3, the third
  // day, in an intraday calendar.
  if (panel_kind == kPanel) return (n - 1) % RecordLength() + 1;
  if (panel_kind == kIntraday) return (n - 1) / RecordLength() + 1;
  return n;
}

EDate ECalendar::EntryToDate(std::int64_t n) const {
  const std::int64_t k = n - 1;
  const std::int64_t freq = frequency < 1 ? 1 : frequency;
  EDate date;
  switch (calendar_class) {
    case kPerYear: {
      // Here a counts from period 1 of the start year. Quarterly from 2000 period 3, entry 3 gives
      // a = 5 and o = 1, so 2001 period 1; a - 1 keeps period 4 in its own year.
      const std::int64_t a = k + start_period;
      const std::int64_t o = FloorDiv(a - 1, freq);
      date.year = DateYear(start_year + o);
      date.period = static_cast<std::int16_t>(a - o * freq);
      return date;
    }
    case kPerWeek: {
      // start_number - w is the Monday of the start week, and each full block of freq entries
      // skips 7 - freq days. With freq 5 from a Wednesday (w = 2), entry 4 gives a = 5 and the day
      // start + 5, a Monday. The min moves a weekend start to the following Monday.
      const std::int64_t w = WeekdayOfDay(start_number);
      const std::int64_t a = k + std::min(w, freq);
      return DateOfDay(start_number - w + a + (7 - freq) * FloorDiv(a, freq));
    }
    case kDaysPer:
      return DateOfDay(start_number + k * freq);
    case kYearsPer:
      date.year = DateYear(start_year + freq * k);
      return date;
    case kMapped:
      if (mapping_table != nullptr && mapping_count > 0) {
        double x;
        // Outside the table the days run on one per entry from its first or last day, which
        // MappedEntryOfDay reverses.
        if (n >= 1 && n <= mapping_count) x = mapping_table[n - 1];
        else if (n > mapping_count) x = static_cast<double>(n - mapping_count) + mapping_table[mapping_count - 1];
        else x = static_cast<double>(k) + mapping_table[0];
        date = DateOfDay(static_cast<std::int64_t>(x));
        date.number = static_cast<std::int32_t>(n + start_number);
        return date;
      }
      [[fallthrough]];
    default:
      // Undated entries are known by their number; the year only counts along and stops
      // at the largest one a date holds (a long undated file is not an error).
      date.number = static_cast<std::int32_t>(start_number + k);
      date.year = static_cast<std::int16_t>(std::clamp<std::int64_t>(start_year + k, INT16_MIN, INT16_MAX));
      return date;
  }
}

std::int64_t ECalendar::DateToEntry(const EDate& date) const {
  const int e = AlignYear(date.year, start_year);
  const std::int64_t d = e - start_year;
  const std::int64_t freq = frequency < 1 ? 1 : frequency;
  switch (calendar_class) {
    case kUndated:
    case kIrregular:
      return static_cast<std::int64_t>(date.number) - start_number + 1;
    case kPerYear:
      return date.period + d * freq - start_period + 1;
    case kPerWeek: {
      const std::int64_t s = WeekdayOfDay(start_number);
      // f counts days from the Monday of the start week; m is the weekday, kept non-negative for
      // earlier dates. Capping m at freq gives a weekend the next Monday's entry: with freq 5 from
      // a Wednesday, Saturday (f = 5) gives 5 + 0 - 2 + 1 = 4 and Monday (f = 7) gives 0 + 5 - 2 +
      // 1 = 4.
      const std::int64_t f = s + DayNumber(e, date.period, date.day) - start_number;
      const std::int64_t m = ((f % 7) + 7) % 7;
      return std::min(freq, m) + FloorDiv(f, 7) * freq - std::min(freq, s) + 1;
    }
    case kDaysPer: {
      const std::int64_t f = DayNumber(e, date.period, date.day) - start_number;
      // A day between two entries belongs to the later one: with freq 7, days 1 to 7 after the
      // start give entry 2. For f <= 0, division toward zero already rounds up, so -6 to 0 give
      // entry 1.
      return f <= 0 ? f / freq + 1 : (f - 1) / freq + 2;
    }
    case kYearsPer:
      return d / freq + 1;
    case kMapped:
      if (mapping_table == nullptr) return static_cast<std::int64_t>(date.number) - start_number + 1;
      return MappedEntryOfDay(static_cast<double>(DayNumber(e, date.period, date.day)));
    default:
      ProgramBug("dates", 355);
  }
}

void ECalendar::MonthToPeriod(EDate& date) const {
  // Day 0 marks a date already converted, whose period must not be read as a month again.
  if (calendar_class != kPerYear || date.day == 0) return;
  if (MonthsDivide(frequency)) date.period = static_cast<std::int16_t>((date.period - 1) / (12 / frequency) + 1);
  else date.period = static_cast<std::int16_t>(PeriodOfDayInYear(date.year, date.period, date.day, frequency));
  date.day = 0;
}

std::int64_t ECalendar::EntryOfYMD(int year, int month, int day) const {
  EDate date;
  date.year = DateYear(year);
  date.period = static_cast<std::int16_t>(month);
  date.day = static_cast<std::uint16_t>(day);
  // Undated kinds read only the number, so for them the year is taken as an entry number.
  date.number = year;
  if (calendar_class == kPerYear) {
    date.period = static_cast<std::int16_t>(MonthsDivide(frequency) ? frequency * (month - 1) / 12 + 1
                                                                    : PeriodOfDayInYear(year, month, day, frequency));
  }
  return DateToEntry(date);
}

std::int64_t ECalendar::EntryOfYearPeriod(int year, int period) const {
  if (UsesDayNumbers()) return EntryOfYMD(year, 1, 1) + period - 1;
  EDate date;
  date.year = DateYear(year);
  date.period = static_cast<std::int16_t>(period);
  date.day = 0;
  date.number = year;
  return DateToEntry(date);
}

std::int64_t ECalendar::EntryOfDayNumber(std::int64_t day_number) const {
  const CivilDate c = DayNumberToDate(day_number);
  if (UsesDayNumbers()) return DateToEntry(DateOfDay(day_number));
  return EntryOfYMD(c.year, c.month, c.day);
}

void ECalendar::SetStartDate(EDate date) {
  // Must come first: for PerYear it turns the month into the period that is stored below.
  MonthToPeriod(date);
  start_year = date.year;
  start_period = date.period;
  start_day = static_cast<std::int16_t>(date.day);
  if (UsesDayNumbers()) start_number = static_cast<std::int32_t>(DayOfDate(date));
}

void ECalendar::StartAtEntry(std::int64_t n) {
  // Worked out before any start field changes, since EntryToDate reads those fields.
  const EDate date = EntryToDate(InnerEntry(n));
  start_year = date.year;
  start_period = date.period;
  start_day = static_cast<std::int16_t>(date.day);
  if (UsesDayNumbers()) start_number = static_cast<std::int32_t>(DayOfDate(date));
  else if (IsUndatedKind()) start_number = date.number;
  else start_number = 0;
}

void ECalendar::CopyFromEntry(std::int64_t n, ECalendar& target) const {
  target = *this;
  target.StartAtEntry(n);
  if (IsUndatedKind()) {
    target.start_number = 1;
    target.start_year = 1;
  } else if (calendar_class == kPerYear || calendar_class == kYearsPer) {
    // StartAtEntry has set this to 0 for these classes, so the source's number is put back.
    target.start_number = start_number;
  }
}

DaySpan ECalendar::DateSpan(const EDate& date) const {
  const int year = FullYear(date.year);
  switch (calendar_class) {
    case kPerYear:
      if (MonthsDivide(frequency)) {
        const int months = 12 / frequency;
        // Quarterly period 2 runs from month 4 to month 7. For the last period the end month is
        // 13, which DayNumber must carry into the next January.
        return {static_cast<double>(DayNumber(year, (date.period - 1) * months + 1, 1)),
                static_cast<double>(DayNumber(year, date.period * months + 1, 1))};
      } else {
        const double length = IsLeapYear(year) ? 366.0 : 365.0;
        const double f = static_cast<double>(DayNumber(year, 1, 1)) + (date.period - 1) * length / frequency;
        return {f, f + length / frequency};
      }
    case kYearsPer:
      return {static_cast<double>(DayNumber(year, 1, 1)), static_cast<double>(DayNumber(year + frequency, 1, 1))};
    case kDaysPer: {
      // The date is the last day of its span: with frequency 7, day 100 covers [94, 101), in step
      // with DateToEntry.
      const double e = static_cast<double>(DayOfDate(date)) + 1;
      return {e - frequency, e};
    }
    case kPerWeek:
      return {static_cast<double>(DayOfDate(date)), static_cast<double>(DayOfDate(date)) + 1};
    case kMapped:
      if (mapping_table != nullptr) return {static_cast<double>(DayOfDate(date)), static_cast<double>(DayOfDate(date)) + 1};
      [[fallthrough]];
    case kUndated:
    case kIrregular:
      return {static_cast<double>(date.number), static_cast<double>(date.number) + 1};
    default:
      ReportError(1503);
      return {0, 0};
  }
}

std::int64_t ECalendar::DaysInEntry(std::int64_t n) const {
  const DaySpan span = DateSpan(EntryToDate(InnerEntry(n)));
  return static_cast<std::int64_t>(span.end - span.first);
}

std::int64_t ECalendar::CountWeekdays(std::int64_t n, int weekday) const {
  if (weekday > 7 || weekday < 0) return 0;
  if (weekday == 0) weekday = 7;
  const DaySpan span = DateSpan(EntryToDate(InnerEntry(n)));
  const auto first = static_cast<std::int64_t>(span.first);
  const std::int64_t days = static_cast<std::int64_t>(span.end) - first;
  if (days <= 0) return 0;
  // WeekdayOfDay counts Monday as 0, and offset is the number of days from the first day to the
  // first match. For 31 days from a Wednesday, Friday has t = 3 and offset 2, below the remainder
  // 3, so 4 + 1 = 5.
  const int t = weekday - WeekdayOfDay(first);
  const int offset = t >= 1 ? t - 1 : t + 6;
  return days / 7 + (offset < days % 7 ? 1 : 0);
}

double ECalendar::PeriodsPerYear() const {
  double periods = 0;
  // Five days a week give 260 a year; DaysPer divides 364, so that 7 days give exactly 52.
  if (calendar_class == kPerYear) periods = frequency;
  else if (calendar_class == kPerWeek) periods = 52.0 * frequency;
  else if (calendar_class == kDaysPer && frequency != 0) periods = 364.0 / frequency;
  if (panel_kind == kIntraday) periods *= panel_record_length;
  return periods;
}

std::int64_t ECalendar::MappedEntryOfDay(double x) const {
  const double* t = mapping_table - 1;  // t[1] .. t[c]
  const std::int64_t c = mapping_count;
  if (mapping_table == nullptr || c < 1) return 0;
  if (x < t[1]) return static_cast<std::int64_t>(1 - (t[1] - x));
  if (x > t[c]) return static_cast<std::int64_t>(x - t[c] + static_cast<double>(c));
  if (c == 1) return 1;
  std::int64_t lower = 1;
  std::int64_t upper = c;
  const double guess = (x - t[1]) / (t[c] - t[1]) * static_cast<double>(c - 1) + 1;
  // If the first and last days are equal, the guess is not a number, fails both comparisons and
  // the search starts at 1.
  std::int64_t g = guess >= 1 && guess <= static_cast<double>(c) ? static_cast<std::int64_t>(guess) : 1;
  // Needs days in ascending order. A day between two entries gets the later one: in the table 100,
  // 107, 114, day 109 starts at g = 2, sets lower to 2 and returns 3.
  while (t[g] != x) {
    if (x > t[g]) lower = g;
    else upper = g;
    // A window of two (or an unordered table) ends the search.
    if (upper - lower <= 1) return upper;
    g = (lower + upper) / 2;
  }
  return g;
}

}  // namespace quob::runtime

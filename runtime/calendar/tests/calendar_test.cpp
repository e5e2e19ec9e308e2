// Day numbers against std::chrono civil dates, and the entry/date conversions of every calendar class.
#include "runtime/calendar/calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "runtime/calendar/day_number.h"
#include "runtime/errors/error_report.h"

namespace quob::runtime {
namespace {

using namespace std::chrono;

// Day number of 1970-01-01: the days of years 1..1969 plus one.
constexpr std::int64_t kUnixEpochDay = 719163;

// An independent reference for day numbers: chrono counts days from 1970-01-01 as 0, and adding
// kUnixEpochDay moves that day to 719163. It does not call DayNumber, so an error there cannot
// cancel out in a comparison.
std::int64_t ChronoDay(int y, unsigned m, unsigned d) {
  return sys_days(year_month_day(year(y), month(m), day(d))).time_since_epoch().count() + kUnixEpochDay;
}

TEST(DayNumber, AgreesWithCivilCalendarFromYear100To9999) {
  // Starts at 100 because DayNumber reads smaller years as 19xx.
  for (int y = 100; y <= 9999; ++y) {
    for (unsigned m = 1; m <= 12; ++m) {
      const unsigned last = static_cast<unsigned>(year_month_day_last(year(y), month_day_last(month(m))).day());
      for (unsigned d = 1; d <= last; ++d) {
        ASSERT_EQ(DayNumber(y, static_cast<int>(m), static_cast<int>(d)), ChronoDay(y, m, d)) << y << "-" << m << "-" << d;
      }
    }
  }
}

TEST(DayNumber, InvertsOnEveryDayOfYears1To9999) {
  const std::int64_t last = ChronoDay(9999, 12, 31);
  // Counting in day numbers instead of dates brings in years 1 to 99, since DayNumberToDate does
  // not apply the 19xx rule.
  for (std::int64_t n = 1; n <= last; ++n) {
    const year_month_day ymd{sys_days(days(n - kUnixEpochDay))};
    const CivilDate c = DayNumberToDate(n);
    ASSERT_EQ(c.year, static_cast<int>(ymd.year())) << n;
    ASSERT_EQ(c.month, static_cast<int>(static_cast<unsigned>(ymd.month()))) << n;
    ASSERT_EQ(c.day, static_cast<int>(static_cast<unsigned>(ymd.day()))) << n;
  }
}

TEST(DayNumber, TwoDigitYearsCarriesAndWeekdays) {
  // Year 1 is read as 1901 and year 99 as 1999, while 100 is the first year taken as it stands.
  EXPECT_EQ(DayNumber(1, 1, 1), DayNumber(1901, 1, 1));
  EXPECT_EQ(DayNumber(99, 12, 31), ChronoDay(1999, 12, 31));
  EXPECT_EQ(DayNumber(100, 1, 1), ChronoDay(100, 1, 1));
  // Carries in both directions: month 13 is the next January, 0 the December before, -12 the
  // December two years before, and 25 the January two years on.
  EXPECT_EQ(DayNumber(2023, 13, 1), DayNumber(2024, 1, 1));
  EXPECT_EQ(DayNumber(2024, 0, 1), DayNumber(2023, 12, 1));
  EXPECT_EQ(DayNumber(2024, -12, 1), DayNumber(2022, 12, 1));
  EXPECT_EQ(DayNumber(2024, 25, 1), DayNumber(2026, 1, 1));
  EXPECT_EQ(WeekdayOfDay(DayNumber(2024, 1, 1)), 0);  // Monday
  EXPECT_EQ(WeekdayOfDay(DayNumber(2000, 1, 8)), 5);  // Saturday
  // A step of 13 shares no factor with 7, so the samples reach every weekday while still covering
  // two centuries quickly.
  for (std::int64_t n = ChronoDay(1899, 1, 1); n < ChronoDay(2101, 1, 1); n += 13) {
    const weekday w{sys_days(days(n - kUnixEpochDay))};
    // ISO numbers Monday 1 to Sunday 7, WeekdayOfDay 0 to 6, hence the - 1.
    EXPECT_EQ(WeekdayOfDay(n), static_cast<int>(w.iso_encoding()) - 1);
  }
  // 2000 has a 29 February because it divides by 400, while 2100 does not, so its 1 March directly
  // follows the 28th.
  const CivilDate leap = DayNumberToDate(DayNumber(2000, 2, 29));
  EXPECT_EQ(leap.month * 100 + leap.day, 229);
  const CivilDate march = DayNumberToDate(DayNumber(2100, 3, 1));
  EXPECT_EQ(march.month * 100 + march.day, 301);
}

ECalendar PerYear(int frequency, int year = 2000, int period = 1) {
  ECalendar c;
  c.calendar_class = kPerYear;
  c.frequency = frequency;
  c.start_year = static_cast<std::int16_t>(year);
  c.start_period = static_cast<std::int16_t>(period);
  c.start_number = 0;
  return c;
}

// The start goes through SetStartDate instead of the single fields, so that start_number is set
// together with the date.
ECalendar DayBased(CalendarClass cls, int frequency, int year, int month, int day) {
  ECalendar c;
  c.calendar_class = cls;
  c.frequency = frequency;
  EDate start;
  start.year = static_cast<std::int16_t>(year);
  start.period = static_cast<std::int16_t>(month);
  start.day = static_cast<std::uint16_t>(day);
  c.SetStartDate(start);
  return c;
}

const double kMapping[] = {10, 20, 30};
// Day 730120 is 1 January 2000. The gaps of 3, 1, 6 and 170 days are uneven, so a rule with fixed
// steps could not pass for the table.
const double kMappedDays[] = {730120, 730123, 730124, 730130, 730300};

// The scheme points to the caller's table, which must live as long as the scheme is used.
ECalendar Mapped(const double* table = kMappedDays, int count = 5) {
  ECalendar c;
  c.calendar_class = kMapped;
  c.mapping_table = table;
  c.mapping_count = count;
  c.start_number = 10;
  return c;
}

TEST(Calendar, EveryClassConvertsEntriesToDatesAndBack) {
  ECalendar undated;
  ECalendar irregular;
  irregular.calendar_class = kIrregular;
  irregular.start_number = 5;
  ECalendar years;
  years.calendar_class = kYearsPer;
  years.frequency = 5;
  years.start_year = 1950;
  ECalendar bare_mapped;
  // Without a table this scheme counts as undated, yet it must convert both ways like the others.
  bare_mapped.calendar_class = kMapped;
  // The starts include a Saturday for the five-day week, the last day of a year and dates shortly
  // before the end of a leap February, where carries are easiest to get wrong.
  const std::vector<ECalendar> calendars = {
      undated, irregular, PerYear(1), PerYear(4, 1998, 3), PerYear(12), PerYear(52), PerYear(7, 1990, 2),
      DayBased(kPerWeek, 5, 2000, 1, 3), DayBased(kPerWeek, 5, 2000, 1, 8), DayBased(kPerWeek, 6, 1999, 12, 31),
      DayBased(kPerWeek, 7, 2000, 2, 28), DayBased(kPerWeek, 1, 2000, 1, 5), DayBased(kDaysPer, 1, 2000, 1, 3),
      DayBased(kDaysPer, 7, 1996, 2, 25), DayBased(kDaysPer, 14, 2010, 6, 1), years, Mapped(), bare_mapped};
  for (std::size_t c = 0; c < calendars.size(); ++c) {
    // The range includes entries before the start and, for the mapped scheme, entries on both
    // sides of its five-element table.
    for (std::int64_t n = -60; n <= 600; ++n) {
      const EDate date = calendars[c].EntryToDate(n);
      ASSERT_EQ(calendars[c].DateToEntry(date), n) << "calendar " << c << " entry " << n;
    }
  }
}

TEST(Calendar, PerYearDates) {
  const ECalendar q = PerYear(4);
  EXPECT_EQ(q.EntryToDate(1).year, 2000);
  EXPECT_EQ(q.EntryToDate(5).year, 2001);
  EXPECT_EQ(q.EntryToDate(5).period, 1);
  // Entry 0 is the period just before the start, the fourth quarter of 1999, so both year and
  // period must step back.
  EXPECT_EQ(q.EntryToDate(0).year, 1999);
  EXPECT_EQ(q.EntryToDate(0).period, 4);
  EXPECT_EQ(q.EntryOfYMD(2000, 5, 17), 2);
  EXPECT_EQ(q.EntryOfYearPeriod(2001, 3), 7);
  // Two full years of quarters and the fourth of 2002 make 2 * 4 + 4 = 12.
  EXPECT_EQ(q.EntryOfDayNumber(DayNumber(2002, 12, 31)), 12);
  EDate may{2000, 5, 17, 0};
  // Changes its argument in place: month 5 becomes quarter 2, and the day is cleared.
  q.MonthToPeriod(may);
  EXPECT_EQ(may.period, 2);
  EXPECT_EQ(may.day, 0);
  // Two-digit years count in the start year's century.
  EXPECT_EQ(q.DateToEntry(EDate{99, 4, 0, 0}), 0);
  // A start year of 99 stands for 1999, so the first quarter of 2000 comes four entries after
  // entry 1.
  EXPECT_EQ(PerYear(4, 99, 1).DateToEntry(EDate{2000, 1, 0, 0}), 5);
}

// The n-th working day (Monday..Friday) from a start day, by stepping through civil days.
std::int64_t NthWeekday(std::int64_t from, std::int64_t n) {
  // Begins one day early, so that the start day itself counts as the first when it is a working
  // day.
  std::int64_t d = from - 1;
  while (n > 0) {
    ++d;
    if (weekday{sys_days(days(d - kUnixEpochDay))}.iso_encoding() <= 5) --n;
  }
  return d;
}

TEST(Calendar, PerWeekSkipsWeekends) {
  const ECalendar daily5 = DayBased(kPerWeek, 5, 2000, 1, 3);
  // The step 7 shares no factor with the five days of a week, so the samples fall on all five
  // weekdays.
  for (std::int64_t n = 1; n <= 400; n += 7) {
    const EDate date = daily5.EntryToDate(n);
    EXPECT_EQ(DayNumber(date.year, date.period, date.day), NthWeekday(ChronoDay(2000, 1, 3), n)) << n;
  }
  const EDate sixth = daily5.EntryToDate(6);
  // Month * 100 + day packs both into one number; 110 is 10 January.
  EXPECT_EQ(sixth.period * 100 + sixth.day, 110);
  EXPECT_EQ(daily5.EntryOfYMD(2000, 1, 8), 6);  // Saturday: the next working day
  EXPECT_EQ(daily5.EntryOfYMD(2000, 1, 9), 6);
  // A start on a Saturday moves to the Monday.
  const EDate first = DayBased(kPerWeek, 5, 2000, 1, 8).EntryToDate(1);
  EXPECT_EQ(first.period * 100 + first.day, 110);
  // Fifty-two weeks of five days.
  EXPECT_DOUBLE_EQ(daily5.PeriodsPerYear(), 260);
}

TEST(Calendar, DaysPerBlocksEndOnTheirDate) {
  const ECalendar weekly = DayBased(kDaysPer, 7, 2000, 1, 9);
  const EDate second = weekly.EntryToDate(2);
  const DaySpan span = weekly.DateSpan(second);
  // The end of a span is the first day after it. The block dated 16 January therefore runs from
  // the 10th to the 16th, with its end on the 17th.
  EXPECT_EQ(span.end - span.first, 7);
  EXPECT_EQ(span.end, DayNumber(2000, 1, 16) + 1);
  for (int d = 10; d <= 16; ++d) EXPECT_EQ(weekly.EntryOfYMD(2000, 1, d), 2) << d;
  EXPECT_EQ(weekly.EntryOfYMD(2000, 1, 17), 3);
  EXPECT_EQ(weekly.DaysInEntry(5), 7);
  EXPECT_DOUBLE_EQ(weekly.PeriodsPerYear(), 52);
}

TEST(Calendar, MappedTableAndBeyond) {
  const ECalendar m = Mapped(kMapping, 3);
  // Day 15 lies between the elements 10 and 20 and belongs to the one that closes the gap, entry
  // 2; day 20 itself belongs there too.
  EXPECT_EQ(m.MappedEntryOfDay(15), 2);
  EXPECT_EQ(m.MappedEntryOfDay(20), 2);
  // Outside the table every day counts as one entry: 35 is 5 days past the last element, 3 + 5 =
  // 8, and 5 is 5 days before the first, 1 - 5 = -4.
  EXPECT_EQ(m.MappedEntryOfDay(35), 8);
  EXPECT_EQ(m.MappedEntryOfDay(5), -4);
  // The start number 10 plus the entry 2.
  EXPECT_EQ(m.EntryToDate(2).number, 12);
  // An unordered table ends the search instead of looping.
  const double unordered[] = {10, 40, 20, 30, 25, 50};
  ECalendar bad = m;
  bad.mapping_table = unordered;
  bad.mapping_count = 6;
  // An unordered table has no right answer, so the only demand is that the search ends with an
  // entry inside the table. Half steps try values between the elements as well.
  for (double x = 10; x <= 50; x += 0.5) {
    const std::int64_t e = bad.MappedEntryOfDay(x);
    EXPECT_GE(e, 1);
    EXPECT_LE(e, 6);
  }
}

TEST(Calendar, SpansWeekdaysAndPeriods) {
  const ECalendar monthly = PerYear(12, 2024);
  // January 2024 begins on a Monday and has 31 days, so it holds five Mondays and four Sundays.
  // The code 8 is no weekday and counts nothing.
  EXPECT_EQ(monthly.CountWeekdays(1, 1), 5);
  EXPECT_EQ(monthly.CountWeekdays(1, 7), 4);
  EXPECT_EQ(monthly.CountWeekdays(1, 0), 4);
  EXPECT_EQ(monthly.CountWeekdays(1, 8), 0);
  EXPECT_EQ(monthly.DaysInEntry(2), 29);
  // 31 + 28 + 31 days, as 2023 is not a leap year.
  EXPECT_EQ(PerYear(4, 2023).DaysInEntry(1), 90);
  // Fifty-two periods split the year evenly and not into whole weeks: in 2024 each lasts 366 / 52,
  // about 7.04 days, so spans have fractional ends.
  const ECalendar weekly_per_year = PerYear(52, 2024);
  const DaySpan s = weekly_per_year.DateSpan(weekly_per_year.EntryToDate(2));
  EXPECT_DOUBLE_EQ(s.first, DayNumber(2024, 1, 1) + 366.0 / 52);
  EXPECT_NEAR(s.end - s.first, 366.0 / 52, 1e-9);
  ECalendar intraday = DayBased(kDaysPer, 1, 2000, 1, 3);
  intraday.panel_kind = kIntraday;
  intraday.panel_record_length = 24;
  // A year counts as 364 days, 52 full weeks, and each day has 24 records.
  EXPECT_DOUBLE_EQ(intraday.PeriodsPerYear(), 364.0 * 24);
  ECalendar broken;
  broken.calendar_class = 9;
  // Cleared first, so that the number checked afterwards must come from this call; the error is
  // both recorded there and thrown as an int.
  LastErrorNumber = 0;
  EXPECT_THROW(broken.DateSpan(EDate{}), int);
  EXPECT_EQ(LastErrorNumber, 1503);
}

TEST(Calendar, StartAtEntryAndCopy) {
  ECalendar q = PerYear(4);
  ECalendar copy;
  q.CopyFromEntry(6, copy);
  EXPECT_EQ(copy.start_year, 2001);
  EXPECT_EQ(copy.start_period, 2);
  // Entry 6 becomes entry 1 of the copy, so entry 9 becomes 9 - 6 + 1 = 4.
  EXPECT_EQ(copy.DateToEntry(q.EntryToDate(9)), 4);
  ECalendar d = DayBased(kPerWeek, 5, 2000, 1, 3);
  // Taken before StartAtEntry, which changes d itself, unlike CopyFromEntry, which writes to
  // another scheme.
  const EDate sixth = d.EntryToDate(6);
  d.StartAtEntry(6);
  EXPECT_EQ(d.start_number, DayNumber(2000, 1, 10));
  EXPECT_EQ(d.DateToEntry(sixth), 1);
  ECalendar u;
  u.start_number = 3;
  // The copy still holds 2001 from the first call, so a start year of 1 shows that the field was
  // written anew.
  u.CopyFromEntry(4, copy);
  EXPECT_EQ(copy.start_number, 1);
  EXPECT_EQ(copy.start_year, 1);
}

TEST(MapEntry, BetweenFrequencies) {
  const ECalendar monthly = PerYear(12);
  const ECalendar quarterly = PerYear(4);
  const ECalendar daily = DayBased(kDaysPer, 1, 2000, 1, 1);
  struct Case {
    const ECalendar* from;
    const ECalendar* to;
    std::int64_t n;
    int mode;
    std::int64_t expected;
  };
  // In these cases mode 0 gives the target entry that holds the end of the source entry, and mode
  // 1 the first one that begins no earlier than the source does. February thus maps to quarter 1
  // in mode 0 and to quarter 2 in mode 1; day 45, 14 February, maps to month 2 or 3.
  const Case cases[] = {
      {&monthly, &quarterly, 2, 0, 1},  {&monthly, &quarterly, 2, 1, 2},  {&monthly, &quarterly, 1, 1, 1},
      {&quarterly, &monthly, 2, 0, 6},  {&quarterly, &monthly, 2, 1, 4},  {&monthly, &quarterly, 14, 0, 5},
      {&monthly, &daily, 1, 0, 31},     {&monthly, &daily, 2, 1, 32},     {&daily, &monthly, 45, 0, 2},
      {&daily, &monthly, 45, 1, 3},     {&quarterly, &daily, 1, 0, 91},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapEntry(c.n, *c.from, *c.to, c.mode), c.expected) << c.n << " mode " << c.mode;
  }
}

TEST(MapEntry, UndatedAndPanels) {
  ECalendar undated;
  EXPECT_EQ(MapEntry(17, undated, undated, 0), 17);
  // With an undated target there are no dates to match, so the entry number passes through.
  EXPECT_EQ(MapEntry(17, PerYear(4), undated, 1), 17);
  ECalendar panel = PerYear(4);
  panel.panel_kind = kPanel;
  panel.panel_record_length = 8;
  LastErrorNumber = 0;
  // A panel scheme does not map to one without individuals; the number is recorded before the int
  // is thrown.
  EXPECT_THROW(MapEntry(3, panel, PerYear(12), 0), int);
  EXPECT_EQ(LastErrorNumber, 1838);
  ECalendar monthly_panel = PerYear(12);
  monthly_panel.panel_kind = kPanel;
  monthly_panel.panel_record_length = 24;
  // Individual 2, quarter 3 -> individual 2, September.
  EXPECT_EQ(MapEntry(11, panel, monthly_panel, 0), 24 + 9);
}

TEST(CompareEntryDates, OrderAndOverlap) {
  const ECalendar monthly = PerYear(12);
  const ECalendar quarterly = PerYear(4);
  const ECalendar daily = DayBased(kDaysPer, 1, 2000, 1, 1);
  auto compare = [](std::int64_t a, const ECalendar& c1, std::int64_t b, const ECalendar& c2) {
    return CompareEntryDates(a, c1.EntryToDate(a), c1, b, c2.EntryToDate(b), c2);
  };
  // A positive result up to 1 is the share of the second entry that the first covers: one month of
  // a three-month quarter gives 1/3, and a quarter covers its month fully. A result of 2 means
  // that the first entry lies before the second, -2 that it lies after.
  EXPECT_DOUBLE_EQ(compare(2, monthly, 1, quarterly), 1.0 / 3);
  EXPECT_DOUBLE_EQ(compare(1, quarterly, 2, monthly), 1);
  EXPECT_DOUBLE_EQ(compare(4, monthly, 1, quarterly), -2);
  EXPECT_DOUBLE_EQ(compare(3, monthly, 2, quarterly), 2);
  EXPECT_DOUBLE_EQ(compare(1, daily, 1, monthly), 1.0 / 31);
  EXPECT_DOUBLE_EQ(compare(32, daily, 1, monthly), -2);
  ECalendar undated;
  EXPECT_DOUBLE_EQ(compare(3, undated, 3, undated), 1);
  EXPECT_DOUBLE_EQ(compare(2, undated, 3, undated), 2);
  // Both intraday schemes share the same daily base, so with equal dates the record within the day
  // decides: 24 records against 2.
  ECalendar hours = daily;
  hours.panel_kind = kIntraday;
  hours.panel_record_length = 24;
  ECalendar halves = daily;
  halves.panel_kind = kIntraday;
  halves.panel_record_length = 2;
  // Hour 13 of day 1 against the second half of day 1, and the first half.
  EXPECT_NEAR(CompareEntryDates(13, hours.EntryToDate(1), hours, 2, halves.EntryToDate(1), halves), 1.0 / 12, 1e-12);
  // Hour 13 begins after the first half of the day has ended, so there is no overlap and the first
  // entry is the later one.
  EXPECT_DOUBLE_EQ(CompareEntryDates(13, hours.EntryToDate(1), hours, 1, halves.EntryToDate(1), halves), -2);
}

}  // namespace
}  // namespace quob::runtime

// Civil day numbers and the shared days-per-month table.
#include "runtime/calendar/day_number.h"

namespace quob::runtime {

namespace {

// Days per month; February is rewritten by every day-number operation.
int g_days_per_month[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Days of all years before the given one.
std::int64_t DaysBeforeYear(std::int64_t year) {
  // For 1970, y is 1969 and the sum is 718685 + 492 - 19 + 4 = 719162, so 1 January 1970 is day
  // 719163.
  const std::int64_t y = year - 1;
  return 365 * y + y / 4 - y / 100 + y / 400;
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

void SetFebruaryLength(int year) { g_days_per_month[1] = IsLeapYear(year) ? 29 : 28; }

int DaysInMonth(int month) { return g_days_per_month[month - 1]; }

std::int64_t DayNumber(int year, int month, int day) {
  if (year < 100) year += 1900;
  // Month 25 of 2024 adds 24 / 12 = 2 years and becomes month 1, January 2026.
  if (month > 12) {
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
  } else if (month <= 0) {
    // Division truncates toward zero, so month 0 gives December of the year before and month -12
    // December two years before.
    year += month / 12 - 1;
    month = month % 12 + 12;
  }
  // Must follow the carry, since the leap day depends on the final year.
  SetFebruaryLength(year);
  std::int64_t d = DaysBeforeYear(year);
  for (int m = 1; m < month; ++m) d += g_days_per_month[m - 1];
  return d + day;
}

CivilDate DayNumberToDate(std::int64_t d) {
  // b counts the leap days left out in century years; adding them back lets the next line work in
  // even four-year cycles of 1461 days.
  const std::int64_t b = (d + d / 146097) / 36524 - d / 146097;
  const std::int64_t year = (d + b - (d + b) / 1461 - 1) / 365 + 1;
  std::int64_t rest = d - DaysBeforeYear(year);
  SetFebruaryLength(static_cast<int>(year));
  int month = 1;
  while (month < 12 && rest > g_days_per_month[month - 1]) {
    rest -= g_days_per_month[month - 1];
    ++month;
  }
  return {static_cast<int>(year), month, static_cast<int>(rest)};
}

int WeekdayOfDay(std::int64_t day_number) {
  // Day 1 is a Monday: (1 + 6) % 7 = 0. A negative remainder is lifted into 0..6 below.
  const std::int64_t w = (day_number + 6) % 7;
  return static_cast<int>(w < 0 ? w + 7 : w);
}

}  // namespace quob::runtime

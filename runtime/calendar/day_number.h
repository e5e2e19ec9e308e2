// Civil day numbers: days of the proleptic Gregorian calendar, 1 January of the year 1 being day 1.
#pragma once
#include <cstdint>

namespace quob::runtime {

//! A civil date: year, month 1..12, day of the month.
struct CivilDate {
  int year;
  int month;
  int day;
};

//! Day number of a date; months outside 1..12 carry into the year and a year below 100 is 19xx.
std::int64_t DayNumber(int year, int month, int day);
//! Date of a day number.
CivilDate DayNumberToDate(std::int64_t day_number);
//! Sets February of the shared days-per-month table for the year (29 in leap years).
void SetFebruaryLength(int year);
//! Days of the month in the shared table (month 1..12), February as last set.
int DaysInMonth(int month);
//! True for a Gregorian leap year.
bool IsLeapYear(int year);
//! Weekday of a day number: 0 Monday ... 6 Sunday.
int WeekdayOfDay(std::int64_t day_number);
//! A year below 100 read as 19xx.
inline int FullYear(int year) { return year < 100 ? year + 1900 : year; }

}  // namespace quob::runtime

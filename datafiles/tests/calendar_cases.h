// Calendars of the data file tests: per-year and day-based calendars from their start.
#pragma once
#include <cstdint>

#include "runtime/calendar/calendar.h"
#include "runtime/calendar/day_number.h"

namespace quob::datafiles::testing {

//! frequency periods a year from the period of a year; start_day as the calendar keeps it.
inline runtime::ECalendar PerYear(int frequency, int year, int period, int start_day = 1) {
  runtime::ECalendar c;
  c.calendar_class = runtime::kPerYear;
  c.frequency = frequency;
  c.start_number = 0;
  c.start_year = static_cast<std::int16_t>(year);
  c.start_period = static_cast<std::int16_t>(period);
  c.start_day = static_cast<std::int16_t>(start_day);
  return c;
}

//! A calendar of the day-based class cls with the frequency, from a date.
inline runtime::ECalendar DayCalendar(runtime::CalendarClass cls, int frequency, int year, int month, int day) {
  runtime::ECalendar c;
  c.calendar_class = cls;
  c.frequency = frequency;
  c.start_number = static_cast<std::int32_t>(runtime::DayNumber(year, month, day));
  c.start_year = static_cast<std::int16_t>(year);
  c.start_period = static_cast<std::int16_t>(month);
  c.start_day = static_cast<std::int16_t>(day);
  return c;
}

}  // namespace quob::datafiles::testing

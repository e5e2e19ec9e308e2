// The entry axis of a time-series graph and the rules of its labels and ticks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/calendar/calendar.h"

namespace quob::graphics {

//! Where entries lie on the horizontal axis; set by each time axis of the graph played.
struct EntryAxis {
  std::int64_t count = 1;
  double start = 0.05, width = 0.9;  //!< x0 and w
  double entry_width = 0, month_width = 0, year_width = 0;
  double year_label_width = 0, month_label_width = 0;

  double EntryCentre(std::int64_t i) const { return start + (2.0 * i + 1) * width / (2.0 * count); }
  double EntryMidpoint(std::int64_t a, std::int64_t b) const {
    return a == b ? start + a * width / count : start + (a + b) * width / (2.0 * count);
  }
};
EntryAxis& CurrentEntryAxis();

//! Entries per month, per year and per week of a calendar.
struct TickPeriods {
  std::int32_t month = 0, year = 0, week = 0;
};
TickPeriods TickPeriodsOf(const runtime::ECalendar& calendar);

//! The year step of labels from v' = trunc(year-label width / year width): 1, 2, 3, 5, 5,
//! then 10, 20, 30 ...
std::int64_t YearLabelStep(std::int64_t v);

//! A tick rule: mode 0 years, 1 months, 2 entries, any other none.
struct TickSpec {
  std::int64_t first = 0, step = 1;
  std::int32_t mode = 2;
};

}  // namespace quob::graphics

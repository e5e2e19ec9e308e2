// A series as the quick views take it: its name, its values (entries 0..count-1, missing
// values coded as everywhere), and its calendar for the time graphs.
#pragma once
#include <cstdint>
#include <string>

#include "runtime/calendar/calendar.h"

namespace quob::datawindows {

struct QuickSeries {
  std::string name;
  const double* values = nullptr;
  std::int64_t count = 0;
  runtime::ECalendar calendar;
};

//! The alert of a view that finds no valid value.
inline constexpr const char* kNoDataAlert = "No Data";

//! Shows an alert through the application (nothing without one).
void QuickAlert(const char* text);

//! Widens low..high to the series' valid values; seen says whether low and high hold a
//! value yet, and becomes true at the first valid one.
void WidenToValues(const QuickSeries& series, double& low, double& high, bool& seen);

}  // namespace quob::datawindows

// The series of a FRED category or release as the rows of a series list, and the values
// of one listed series.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/calendar/calendar.h"

namespace quob::services::browsers {

//! One listed series.
struct FREDSeriesRow {
  std::string name;      //!< the series id, at most 31 characters
  std::string title;     //!< comment line 1, at most 80 characters
  runtime::ECalendar calendar;
  std::int64_t count = 0;  //!< observations from the start to the end
};

//! The rows of "/fred/<kind>/series" (kind "category" or "release"); a series whose
//! frequency has no calendar is left out with warning 4842. False when the request failed.
bool LoadFREDSeriesRows(const std::string& kind, const std::string& id, std::vector<FREDSeriesRow>& rows);

//! The row's values into n slots (missing where the service has none or "."); false after
//! a failed request (the slots all missing).
bool FetchFREDValues(const FREDSeriesRow& row, double* values, std::int64_t n);

}  // namespace quob::services::browsers

// A series printed on the base printer as a dated listing of its values.
#pragma once
#include <cstdint>

#include "runtime/calendar/calendar.h"

namespace quob::framework::printing {

//! Lists entries first..last (from 1; values[0] is entry 1) through the PRINTER unit: the
//! name, the range, the comments (either may be null or empty), then rows of at most six
//! values, each new year, week or individual starting a row. True when printed.
bool PrintSeriesValues(const double* values, std::int64_t first, std::int64_t last, const char* name,
                       const runtime::ECalendar& calendar, const char* comment1, const char* comment2);

//! The values of a row group and the blank cells before the calendar's first entry.
struct ListingLayout {
  int group;
  int blanks;
};
ListingLayout SeriesListingLayout(const runtime::ECalendar& calendar);

}  // namespace quob::framework::printing

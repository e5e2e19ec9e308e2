// Spreadsheet serial day numbers turned into dates by the Gregorian calendar.
#pragma once
#include <cstdint>

#include "runtime/calendar/day_number.h"

namespace quob::datafiles {

//! The date of a serial of the 1900 system (1 is 1 January 1900, 60 the 29 February 1900
//! that system counts) or, with base1904, of the 1904 system (0 is 1 January 1904).
runtime::CivilDate SerialToDate(std::int64_t serial, bool base1904);
//! The serial of a date in the 1900 system as writers give it: days after 30 December 1899.
std::int64_t DateToSerial(int year, int month, int day);

}  // namespace quob::datafiles

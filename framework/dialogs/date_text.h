// Reading a date typed into a dialog item against a calendar.
#pragma once
#include <cstdint>
#include <string_view>

#include "runtime/calendar/calendar.h"

namespace quob::framework::dialogs {

//! The entry of a date text ("1990:2", "1990:3:15", an entry number, with "//" and the
//! individual or period for panel calendars); false when the text does not read.
//! plain_entry is set when the text was an entry number.
bool ReadDateText(std::string_view text, const runtime::ECalendar& calendar, std::int64_t& entry,
                  bool& plain_entry);

}  // namespace quob::framework::dialogs

// The CALENDAR instruction: sets, saves or restores the working calendar scheme.
#pragma once
#include <cstdint>

#include "runtime/calendar/calendar.h"

namespace quob::datainstr {

//! Handler of CALENDAR.
void InstrCAL();

//! True once a CALENDAR has set the working calendar since the last reset.
bool& CalendarSetFlag();

//! Digits of a panel or intraday record length: integer part of log10(length) + 1.00001.
std::int16_t PanelDigits(std::int64_t record_length);

//! Checks a saved-record vector (errors 601, 605) and answers its nine values.
void SavedCalendarValues(void* vector, std::int64_t out[runtime::kSavedCalendarSize]);

//! Forgets the set flag and the mapping table (interpreter reset, tests).
void ResetCalendarState();

}  // namespace quob::datainstr

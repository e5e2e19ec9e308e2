// The workspace's calendar scheme: the one scheme under which series entries are
// numbered (set by the CALENDAR instruction, put back at every reset).
#pragma once
#include <cstdint>

#include "runtime/calendar/calendar.h"

namespace quob::language {

//! The process-wide working calendar scheme.
runtime::ECalendar& WorkingCalendar();
//! Back to the reset values of the scheme record (interpreter reset, tests).
void ResetWorkingCalendar();
//! Entries per individual when the working calendar is a panel scheme, 0 otherwise.
std::int64_t PanelPeriods();
//! False when the working calendar is a panel scheme and entry b lies in another
//! individual than entry a: (a - 1) mod P + (b - a) outside 0..P - 1.
bool SamePanelIndividual(std::int64_t a, std::int64_t b);

}  // namespace quob::language

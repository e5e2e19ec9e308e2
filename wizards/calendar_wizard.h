// The calendar wizard: the workspace's frequency and start date chosen in the start date
// dialog, written as a CALENDAR instruction; its writer serves the data wizards too.
#pragma once
#include "runtime/calendar/calendar.h"
#include "wizards/wizard_text.h"

namespace quob::wizards {

//! Command 10401 "&Calendar"; true when it wrote the instruction.
bool RunCalendarWizard();
//! The options and the date parameter of a calendar's CALENDAR line.
void CalendarInstructionParts(const runtime::ECalendar& calendar, TextList& options, TextList& parameters);
//! Writes one CALENDAR line at level 0 (inside an insertion the caller opened).
void WriteCalendarInstruction(WizardText& text, const runtime::ECalendar& calendar);

}  // namespace quob::wizards

/*
 * Turns a calendar into the options and date parameter of a CALENDAR line and writes that line
 * into an insertion. RunCalendarWizard fills a calendar from the dialog, opens the insertion and
 * passes both to WriteCalendarInstruction, which collects the two lists through
 * CalendarInstructionParts. Opening and closing the insertion stays with the caller, so one
 * insertion can hold further lines.
 */
#include "wizards/calendar_wizard.h"

#include <string>

#include "datawindows/dialogs/start_date_dialog.h"

namespace quob::wizards {
namespace {

std::string Number(long value) { return std::to_string(value); }

std::string YearPeriod(const runtime::ECalendar& c) { return Number(c.start_year) + ":" + Number(c.start_period); }

std::string YearMonthDay(const runtime::ECalendar& c) {
  return Number(c.start_year) + ":" + Number(c.start_period) + ":" + Number(c.start_day);
}

}  // namespace

void CalendarInstructionParts(const runtime::ECalendar& c, TextList& options, TextList& parameters) {
  if (c.panel_kind == runtime::kPanel) options.push_back("PANELOBS=" + Number(c.panel_record_length));
  if (c.panel_kind == runtime::kIntraday) options.push_back("PPD=" + Number(c.panel_record_length));
  const long f = c.frequency;
  switch (c.calendar_class) {
    case runtime::kIrregular: options.emplace_back("I"); break;
    case runtime::kPerYear:
      // Frequencies with a keyword of their own use it and the rest are spelled out: 4 gives Q, 6
      // gives PPY=6.
      options.push_back(f == 1 ? "A" : f == 4 ? "Q" : f == 12 ? "M" : "PPY=" + Number(f));
      parameters.push_back(YearPeriod(c));
      break;
    case runtime::kPerWeek:
      options.push_back(f == 1 ? "W" : f == 5 ? "D" : f == 7 ? "7" : "PPW=" + Number(f));
      parameters.push_back(YearMonthDay(c));
      break;
    case runtime::kDaysPer:
      // The frequency here counts days per period, not periods per week, so 7 gives W where the
      // weekly class above gives 7, and 10 gives DPP=10.
      options.push_back(f == 1 ? "7" : f == 7 ? "W" : f == 14 ? "B" : "DPP=" + Number(f));
      parameters.push_back(YearMonthDay(c));
      break;
    case runtime::kYearsPer:
      options.push_back("YPP=" + Number(f));
      parameters.push_back(Number(c.start_year));
      break;
    default: break;  // undated and mapped: the bare line
  }
}

void WriteCalendarInstruction(WizardText& text, const runtime::ECalendar& calendar) {
  TextList options, parameters;
  CalendarInstructionParts(calendar, options, parameters);
  text.WriteInstruction("CALENDAR", &options, &parameters, 0);
}

bool RunCalendarWizard() {
  runtime::ECalendar calendar;
  // No insertion has begun yet, so leaving the dialog without a calendar writes nothing.
  if (!datawindows::RunStartDateDialog("Workspace", calendar, false)) return false;
  WizardText text;
  if (!text.BeginInsertion()) return false;
  WriteCalendarInstruction(text, calendar);
  text.EndInsertion();
  return true;
}

}  // namespace quob::wizards

// The working calendar scheme and what the data model reads of it.
#include "language/working_calendar.h"

namespace quob::language {

runtime::ECalendar& WorkingCalendar() {
  static runtime::ECalendar calendar;
  return calendar;
}

void ResetWorkingCalendar() { WorkingCalendar() = runtime::ECalendar{}; }

std::int64_t PanelPeriods() {
  const runtime::ECalendar& calendar = WorkingCalendar();
  return calendar.panel_kind == runtime::kPanel ? calendar.RecordLength() : 0;
}

bool SamePanelIndividual(std::int64_t a, std::int64_t b) {
  const std::int64_t periods = PanelPeriods();
  if (periods <= 0) return true;
  const std::int64_t offset = ((a - 1) % periods + periods) % periods + (b - a);
  return offset >= 0 && offset < periods;
}

}  // namespace quob::language

// Reset of the data model's process-wide state.
#include "language/language_reset.h"

#include "language/sample.h"
#include "language/series_tables.h"
#include "language/symbol_table.h"
#include "language/type_table.h"
#include "language/working_calendar.h"

namespace quob::language {

void ResetLanguageState() {
  ResetTypeTable();
  ResetSampleState();
  ResetWorkingCalendar();
  ResetSeriesTables();
  ResetGlobalSymbols();
}

}  // namespace quob::language

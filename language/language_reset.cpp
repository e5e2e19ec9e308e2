// Reset of the data model's process-wide state.
#include "language/language_reset.h"

#include "language/overlay_registry.h"
#include "language/sample.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/symbol_table.h"
#include "language/type_table.h"
#include "language/working_calendar.h"

namespace quob::language {
namespace {

// State of the layers above that holds series pointers, emptied before the series are freed.
void (*state_reset_hook)() = nullptr;

}  // namespace

void SetStateResetHook(void (*reset)()) { state_reset_hook = reset; }

void ResetLanguageState() {
  if (state_reset_hook != nullptr) state_reset_hook();
  ClearOverlays();  // the arrays go with the permanent memory
  ResetTypeTable();
  ResetSampleState();
  ResetWorkingCalendar();
  ResetSeriesTables();
  ResetGlobalSymbols();
  ReleaseSharedStorage();  // after every series, equation and array that viewed it is gone
}

}  // namespace quob::language

// The interpreter's answers to the size built-ins: ALLOCATE's default series length, the
// frequency-domain size and the periods per year of the working calendar.
#include "interpreter/builtins/machine_scalar_bodies.h"
#include "interpreter/reader/interpreter_state.h"
#include "language/sample.h"
#include "language/working_calendar.h"
#include "runtime/calendar/calendar.h"

namespace quob::interp {
namespace {

std::int64_t DefaultSeriesLength() {
  const std::int64_t length = language::GetSampleState().default_length;
  return length > 0 ? length : 0;
}

std::int64_t FrequencySize() { return GetInterpreterState().frequency_size; }

std::int64_t PeriodsPerYear() {
  const runtime::ECalendar& calendar = language::WorkingCalendar();
  return calendar.calendar_class == runtime::kPerYear ? calendar.frequency : 0;
}

}  // namespace

void InstallInterpreterSizeQueries() {
  InterpreterSizeQueries queries;
  queries.default_series_length = &DefaultSeriesLength;
  queries.frequency_size = &FrequencySize;
  queries.periods_per_year = &PeriodsPerYear;
  SetInterpreterSizeQueries(queries);
}

}  // namespace quob::interp

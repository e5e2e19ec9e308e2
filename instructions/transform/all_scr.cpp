// ALL and SCR: numbered series (and equations) with their storage.
#include "instructions/transform/all_scr.h"

#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/interpreter_state.h"
#include "interpreter/parameter_reader.h"
#include "language/equation_tables.h"
#include "language/predefined_types.h"
#include "language/sample.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/working_calendar.h"
#include "runtime/error_report.h"

namespace quob::transform {
namespace {

constexpr int kBadCount = 1502;
constexpr int kLongAnnual = 1203;
constexpr std::int64_t kAnnualWarningLength = 1800;

void CheckCount(const char* what, std::int64_t value, bool positive) {
  if (positive ? value > 0 : value >= 0) return;
  runtime::ReportError(kBadCount, what, static_cast<long>(value), positive ? ">0" : ">=0");
}

// count numbered REAL series, each with storage over first..last (missing values).
std::int64_t NumberedSeries(std::int64_t count, std::int64_t first, std::int64_t last) {
  if (count <= 0) return language::RealSeriesCount();
  const std::int64_t number = language::CreateNumberedSeries(count, language::kTypeReal);
  for (std::int64_t i = 0; i < count; ++i) language::GetSeriesByNumber(number + i)->Allocate(first, last);
  return number;
}

}  // namespace

void AllocateWork(std::int64_t number, std::int64_t length, std::int64_t equations, std::int64_t maxvar) {
  CheckCount("number", number, false);
  CheckCount("length", length, true);
  const runtime::ECalendar& cal = language::WorkingCalendar();
  if (length >= kAnnualWarningLength && cal.calendar_class == runtime::kPerYear && cal.frequency == 1 &&
      cal.panel_kind != runtime::kPanel)
    runtime::ReportWarning(kLongAnnual, static_cast<long>(length));
  NumberedSeries(number, 1, length);
  language::SampleState& g = language::GetSampleState();
  g.default_length = length;
  g.smpl_start = 1;
  g.smpl_end = length;
  g.exclusion_list.clear();
  g.smpl_set = false;
  CheckCount("equations", equations, false);
  if (equations > 0) {
    CheckCount("maxvar", maxvar, true);
    language::CreateNumberedEquations(equations);
  }
}

std::int64_t CreateScratchSeries(std::int64_t n, std::int64_t start, std::int64_t end) {
  const language::ESample s = DefaultRange(start, end, RangeRules{true, false, false, false});
  if (s.start < 1 || s.end < s.start) runtime::ReportError(511, static_cast<long>(s.start), static_cast<long>(s.end));
  return NumberedSeries(n, s.start, s.end) - 1;
}

void InstrALL() {
  const auto p = [](int k) { return ParameterGiven(k) ? EntryParameter(k) : 0; };
  if (interp::CurrentParameters().Count() == 1 && ParameterGiven(1)) {
    AllocateWork(0, EntryParameter(1), 0, 0);
    return;
  }
  AllocateWork(p(1), ParameterGiven(2) ? EntryParameter(2) : 0, p(3), p(4));
}

void InstrSCR() {
  const std::int64_t before = CreateScratchSeries(ParameterGiven(1) ? EntryParameter(1) : 0, EntryParameter(2),
                                                  EntryParameter(3));
  if (std::int64_t* variable = IntegerVariableParameter(4)) *variable = before;
}

}  // namespace quob::transform

// ALL and SCR: numbered series (and equations) with their storage in shared blocks.
#include "instructions/transform/all_scr.h"

#include <algorithm>
#include <limits>

#include "estimation/least_squares/result_storage.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/equation.h"
#include "language/equation_tables.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/sample.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/working_calendar.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::transform {
namespace {

// Sets up numbered series and equations whose values lie side by side in shared blocks, so that
// matrices can view them without copying. Both instructions read their parameters and pass them to
// a worker, which sizes a block, creates the series and points each one at its own part. ALL also
// resets the default length and sample, gives equations room in two further blocks and records the
// result storage numbers; SCR works over a range and can attach an array to its block.
constexpr int kBadCount = 1502;
constexpr int kLongAnnual = 1203;
constexpr std::int64_t kAnnualWarningLength = 1800;

enum AllOption { kReg = 0, kCmo = 1 };
enum ScrOption { kMat = 0 };

void CheckCount(const char* what, std::int64_t value, bool positive) {
  if (positive ? value > 0 : value >= 0) return;
  runtime::ReportError(kBadCount, what, static_cast<long>(value), positive ? ">0" : ">=0");
}

// Bytes of a x b elements of size bytes (a, b > 0); a size past the address space is out of memory.
std::size_t BlockBytes(std::int64_t a, std::int64_t b, std::size_t size) {
  const auto rows = static_cast<std::size_t>(a), cols = static_cast<std::size_t>(b);
  // Dividing the limit avoids the overflow that multiplying first could hide. The arguments must
  // be positive, as a zero would divide by zero and a negative would become a huge unsigned count.
  if (rows > std::numeric_limits<std::size_t>::max() / size / cols) language::ReportOutOfMemory();
  return rows * cols * size;
}

// count numbered REAL series over first..last, series i in the block's part from i x length
// (missing-filled). Answers the first number and the block (null for no series).
std::int64_t NumberedSeries(std::int64_t count, std::int64_t first, std::int64_t last, double** block) {
  *block = nullptr;
  if (count <= 0) return language::RealSeriesCount();
  const std::int64_t length = last - first + 1;
  *block = static_cast<double*>(language::NewSharedStorage(BlockBytes(count, length, sizeof(double))));
  // The block's size is checked before this point, so an impossible size stops the call before any
  // series is created.
  const std::int64_t number = language::CreateNumberedSeries(count, language::kTypeReal);
  for (std::int64_t i = 0; i < count; ++i)
    language::GetSeriesByNumber(number + i)->UseOutsideStorage(*block + i * length, first, last);
  return number;
}

// Equation c's lists become room for v terms in the blocks. Terms and coefficients it has
// are moved into the room when they fit; one that does not fit keeps its own lists.
void ShareEquationLists(language::EQUATION* e, language::EquationTerm* terms, double* coefficients, std::int64_t v) {
  // An equation that counts its coefficients separately may hold more of them than terms, so the
  // larger count decides whether it fits. With room for 5, one holding 3 moves in and one holding
  // 7 stays outside.
  const std::int64_t values = e->separate_count ? std::max(e->size, e->coefficient_count) : e->size;
  if (values > v) return;
  if (e->size > 0 && e->terms != nullptr) std::copy(e->terms, e->terms + e->size, terms);
  if (values > 0 && e->coefficients != nullptr) std::copy(e->coefficients, e->coefficients + values, coefficients);
  // Lists the equation owns are released once copied; borrowed ones belong to a shared block and
  // must not be released here.
  if (e->capacity > 0 && !e->borrowed_lists) {
    e->ReleaseStorage(e->terms);
    e->ReleaseStorage(e->coefficients);
  }
  e->terms = terms;
  e->coefficients = coefficients;
  e->capacity = v;
  e->borrowed_lists = true;
}

void ShareEquations(std::int64_t e, std::int64_t v) {
  auto* coefficients = static_cast<double*>(language::NewSharedStorage(BlockBytes(e, v, sizeof(double))));
  auto* terms = static_cast<language::EquationTerm*>(
      language::NewSharedStorage(BlockBytes(e, v, sizeof(language::EquationTerm))));
  // Filled before the equations move in, so unused room reads as missing, as does the whole column
  // of an equation that kept its own lists.
  std::fill(coefficients, coefficients + e * v, runtime::MissingValue());
  language::CreateNumberedEquations(e);
  for (std::int64_t c = 0; c < e; ++c)
    ShareEquationLists(language::GetEquationByNumber(c + 1), terms + c * v, coefficients + c * v, v);
  // Column c of the matrix holds the coefficients of equation c, at most v of them.
  language::SetReservedMatrix("%COEFF", v, e, coefficients);
}

}  // namespace

void AllocateWork(std::int64_t number, std::int64_t length, std::int64_t equations, std::int64_t maxvar) {
  CheckCount("number", number, false);
  CheckCount("length", length, true);
  const runtime::ECalendar& cal = language::WorkingCalendar();
  // A length such as 1990 on an annual calendar without panel data draws the warning, and the
  // allocation still goes ahead.
  if (length >= kAnnualWarningLength && cal.calendar_class == runtime::kPerYear && cal.frequency == 1 &&
      cal.panel_kind != runtime::kPanel)
    runtime::ReportWarning(kLongAnnual, static_cast<long>(length));
  double* block = nullptr;
  NumberedSeries(number, 1, length, &block);
  language::SampleState& g = language::GetSampleState();
  g.default_length = length;
  g.smpl_start = 1;
  g.smpl_end = length;
  g.exclusion_list.clear();
  g.smpl_set = false;
  // Series i is column i. Without series there is no block to bind, so "%X" is left alone.
  if (number > 0) language::SetReservedMatrix("%X", length, number, block);
  CheckCount("equations", equations, false);
  if (equations > 0) {
    // Checked just when equations are wanted, since a plain length passes 0 for both.
    CheckCount("maxvar", maxvar, true);
    ShareEquations(equations, maxvar);
  }
}

std::int64_t CreateScratchSeries(std::int64_t n, std::int64_t start, std::int64_t end, language::MATRIX* view) {
  const language::ESample s = DefaultRange(start, end, RangeRules{true, false, false, false});
  if (s.start < 1 || s.end < s.start) runtime::ReportError(511, static_cast<long>(s.start), static_cast<long>(s.end));
  double* block = nullptr;
  const std::int64_t first = NumberedSeries(n, s.start, s.end, &block);
  if (view != nullptr) {
    language::MATRIX::Attach(view, s.end - s.start + 1, n > 0 ? n : 0, block);
    // The array shares the series' block, so a value changed through one is seen through the
    // other.
    view->SetOutsideData(true);
  }
  // One less than the first number lets a program reach the series by counting from 1: if the
  // first is 6, the result is 5 and the series are 5+1, 5+2 and so on.
  return first - 1;
}

void InstrALL() {
  const auto p = [](int k) { return ParameterGiven(k) ? EntryParameter(k) : 0; };
  // A single parameter is the length, as in ALL 40, and not the number of series. Otherwise an
  // omitted length becomes 0 and fails the count check with error 1502.
  const bool only_length = interp::CurrentParameters().Count() == 1 && ParameterGiven(1);
  if (only_length) AllocateWork(0, EntryParameter(1), 0, 0);
  else AllocateWork(p(1), ParameterGiven(2) ? EntryParameter(2) : 0, p(3), p(4));
  estimation::ResultStorage& storage = estimation::GetResultStorage();
  if (OptionGiven(kReg)) {
    CheckCount("REG", OptionInteger(kReg), false);
    storage.regression = OptionInteger(kReg);
  }
  if (OptionGiven(kCmo)) {
    CheckCount("CMO", OptionInteger(kCmo), false);
    storage.cross_moments = OptionInteger(kCmo);
  }
}

void InstrSCR() {
  const std::int64_t before = CreateScratchSeries(ParameterGiven(1) ? EntryParameter(1) : 0, EntryParameter(2),
                                                  EntryParameter(3), static_cast<language::MATRIX*>(OptionObject(kMat)));
  // The result variable is optional; the series are created either way.
  if (std::int64_t* variable = IntegerVariableParameter(4)) *variable = before;
}

}  // namespace quob::transform

// TO-range walk over equations, series and plain integers.
#include "language/range_expansion.h"

#include "language/predefined_types.h"
#include "language/series_tables.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"

namespace quob::language {

// Expands a list in which a TO marker between two values stands for the numbers in between. A
// walker chosen by type turns equations, series or integers into numbers and back, and a small
// state machine checks that each marker follows an element and is followed by a bound. Equations
// are reached through the two hooks here, which count as giving 0 until they are installed.
void* (*GetEquationByNumber)(std::int64_t number) = nullptr;
std::int64_t (*EquationNumberOf)(void* equation) = nullptr;

namespace {

constexpr int kMisplacedTo = 508;
constexpr int kBackwardRange = 509;
constexpr std::int64_t kIntegerTo = -32766;

// How one kind of value is walked: the TO marker, the number of a value and the value of a number.
struct Walker {
  bool objects;                               // values are objects (null = absent)
  std::int64_t to_marker;
  std::int64_t (*number_of)(std::int64_t value);
  std::int64_t (*value_of)(std::int64_t number);  // 0 when absent
};

std::int64_t Identity(std::int64_t v) { return v; }
std::int64_t SeriesNumber(std::int64_t v) { return reinterpret_cast<SERIES*>(v)->Number(); }
std::int64_t RealSeries(std::int64_t n) { return reinterpret_cast<std::int64_t>(GetSeriesByNumber(n)); }
std::int64_t ComplexSeries(std::int64_t n) { return reinterpret_cast<std::int64_t>(GetComplexSeriesByNumber(n)); }
std::int64_t Equation(std::int64_t n) {
  // Without the hook the equation is absent, so the list drops it or keeps a 0, as the caller
  // asked.
  return GetEquationByNumber != nullptr ? reinterpret_cast<std::int64_t>(GetEquationByNumber(n)) : 0;
}
std::int64_t EquationNumber(std::int64_t v) {
  return EquationNumberOf != nullptr ? EquationNumberOf(reinterpret_cast<void*>(v)) : 0;
}

Walker WalkerFor(std::int64_t type) {
  if (type == kTypeEquation) return {true, -1, EquationNumber, Equation};
  if (type == kTypeSeriesReal) return {true, -1, SeriesNumber, RealSeries};
  if (type == kTypeSeriesComplex) return {true, -1, SeriesNumber, ComplexSeries};
  return {false, kIntegerTo, Identity, Identity};
}

}  // namespace

std::vector<std::int64_t> ExpandToRanges(std::int64_t type, const std::int64_t* values, std::int64_t count,
                                         bool keep_absent) {
  const Walker w = WalkerFor(GetTypeTable().Unwrap(type));
  std::vector<std::int64_t> out;
  // Only kAfterElement allows a TO. The initial state therefore refuses a marker at the head of
  // the list, and the state after a finished range refuses a chain such as 1 TO 3 TO 5.
  enum { kAfterRange, kAfterElement, kAfterTo } state = kAfterRange;
  std::int64_t remembered = 0;
  auto add = [&](std::int64_t value) {
    if (!w.objects) {
      out.push_back(value);  // integers as they are: -1 is a value here, not a marker
    } else if (keep_absent || (value != 0 && value != -1)) {
      out.push_back(value == -1 ? 0 : value);
    }
  };
  for (std::int64_t k = 0; k < count; ++k) {
    const std::int64_t v = values[k];
    if (v == w.to_marker) {
      if (state != kAfterElement) runtime::ReportError(kMisplacedTo);
      state = kAfterTo;
      continue;
    }
    const bool absent = w.objects && v == 0;
    if (state == kAfterTo) {
      if (absent) runtime::ReportError(kMisplacedTo);
      const std::int64_t bound = w.number_of(v);
      if (bound < remembered) runtime::ReportError(kBackwardRange, static_cast<long>(remembered), static_cast<long>(bound));
      // The left bound was added when it was read, so the walk begins one past it: 3 TO 6 adds 3
      // first and then 4, 5, 6. Equal bounds add nothing more.
      for (std::int64_t n = remembered + 1; n <= bound; ++n) add(w.value_of(n));
      state = kAfterRange;
      continue;
    }
    add(v);
    // An absent object has no number to ask for. State and remembered number stay as they were, so
    // a following TO counts from the last element present.
    if (absent) continue;
    remembered = w.number_of(v);
    state = kAfterElement;
  }
  // A marker still waiting for its bound at the end of the list is an error.
  if (state == kAfterTo) runtime::ReportError(kMisplacedTo);
  return out;
}

}  // namespace quob::language

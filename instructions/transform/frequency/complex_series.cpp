// FREQUENCY and the range set-ups of the complex series instructions.
#include "instructions/transform/frequency/complex_series.h"

#include <cstring>
#include <limits>

#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/sample.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"

namespace quob::transform {
namespace {

// Sets up storage and ranges for complex series. InstrFRE replaces the current set with numbered
// series laid end to end in one shared block, which "%Z" views as a matrix, and records their
// length as the default. The range set-ups turn optional bounds into a ComplexRange: defaults come
// from the inputs' defined ranges, and Finish then reserves the series and fills in the data
// pointers. The output is reserved before the input addresses are taken, an order that callers
// working without a set-up should keep when both are the same series.
constexpr int kBadCount = 1502;
constexpr int kNoSeries = 506;

// An empty range (end before start) reads as the empty range of the reservation (error 514).
language::EntryRange Span(std::int64_t first, std::int64_t last) {
  if (last < first) return {language::kSeriesNone, language::kSeriesNone};
  return {first, last};
}

// Defaults from the series' defined range; an unset defined range leaves the range empty.
void FitToDefined(language::ESample& s, const language::SERIES* series) {
  if (series == nullptr) runtime::ReportError(kNoSeries);
  const bool unset = series->DefinedFirst() == 0 && series->DefinedLast() == 0;
  s.pending = true;
  // Missing bounds become 1 and 0, an empty range that Span later passes on as such. Bounds given
  // by the user are kept, so an undefined series can still be addressed explicitly.
  if (unset) {
    if (s.start == kNotGiven) s.start = 1;
    if (s.end == kNotGiven) s.end = 0;
    s.pending = false;
    return;
  }
  language::ESample::FitToDefined(s, series);
}

// A copy of count pairs, so that an output shifted over its own input reads the old values.
const double* Snapshot(const double* pairs, std::int64_t count) {
  auto* copy = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(2 * count)));
  std::memcpy(copy, pairs, static_cast<std::size_t>(2 * count) * sizeof(double));
  return copy;
}

// Expects start, end and the series pointers to be filled in. The bounds are already settled here,
// so the widening of the output's defined range cannot change them.
ComplexRange Finish(ComplexRange r, std::int64_t new_start) {
  r.offset = new_start != kNotGiven ? new_start - r.start : 0;
  WritableComplex(r.output, r.start + r.offset, r.end + r.offset);
  r.in = ReadableComplex(r.first, r.start, r.end);
  if (r.second != nullptr) r.in2 = ReadableComplex(r.second, r.start, r.end);
  // Looked up after the reads are reserved, instead of keeping the pointer WritableComplex
  // returned earlier.
  r.out = ComplexEntries(r.output, r.start + r.offset);
  // Without a shift, a pair is read before its own position is written. With entries 1..4 shifted
  // by 1, writing entry 2 would destroy a value still to be read, hence the copy.
  if (r.offset != 0 && r.output == r.first) r.in = Snapshot(r.in, r.Count());
  if (r.offset != 0 && r.output == r.second) r.in2 = Snapshot(r.in2, r.Count());
  return r;
}

}  // namespace

double* ComplexEntries(language::SERIES* series, std::int64_t entry) {
  return static_cast<double*>(language::SERIES::EntryAddress(series, entry));
}

const double* ReadableComplex(language::SERIES* series, std::int64_t first, std::int64_t last) {
  language::SERIES::Reserve(series, Span(first, last), "Using");
  return ComplexEntries(series, first);
}

double* WritableComplex(language::SERIES* series, std::int64_t first, std::int64_t last) {
  language::SERIES::BeginWrite(series, Span(first, last));
  return ComplexEntries(series, first);
}

ComplexRange OneInputRange(language::SERIES* input, std::int64_t start, std::int64_t end,
                           language::SERIES* output, std::int64_t new_start) {
  language::ESample s;
  s.start = start;
  s.end = end;
  FitToDefined(s, input);
  ComplexRange r;
  r.start = s.start;
  r.end = s.end;
  r.first = input;
  r.output = output != nullptr ? output : input;
  return Finish(r, new_start);
}

// Fits the same request to both series separately and keeps the overlap: defined ranges 1..100 and
// 5..120 give 5..100. Series with no common entries end up with end before start, which Span
// treats as empty.
ComplexRange TwoInputRange(language::SERIES* first, language::SERIES* second, std::int64_t start,
                           std::int64_t end, language::SERIES* output, std::int64_t new_start) {
  if (second == nullptr) runtime::ReportError(kNoSeries);
  language::ESample s;
  s.start = start;
  s.end = end;
  FitToDefined(s, first);
  language::ESample t;
  t.start = start;
  t.end = end;
  FitToDefined(t, second);
  ComplexRange r;
  r.start = s.start > t.start ? s.start : t.start;
  r.end = s.end < t.end ? s.end : t.end;
  r.first = first;
  r.second = second;
  r.output = output != nullptr ? output : first;
  return Finish(r, new_start);
}

// Leaves the input pointers null and the offset 0, so out corresponds to start itself.
ComplexRange OutputOnlyRange(language::SERIES* output, std::int64_t start, std::int64_t end) {
  if (output == nullptr) runtime::ReportError(kNoSeries);
  language::ESample s = DefaultRange(start, end, RangeRules{false, true, false, false});
  ComplexRange r;
  r.start = s.start;
  r.end = s.end;
  r.output = output;
  r.out = WritableComplex(output, r.start, r.end);
  return r;
}

void ReleaseComplexSeries() {
  // The matrix is detached before the series data is freed, so it does not outlive the series it
  // views.
  language::SetReservedMatrix("%Z", 0, 0, nullptr);
  if (!language::HasComplexSeriesTable()) return;
  // A null list of length 0 expands to all the series in the table, so this must run before the
  // table is created anew.
  for (language::SERIES* old : language::ExpandComplexSeriesList(nullptr, 0)) old->FreeData(false);
  language::CreateComplexSeriesTable();
}

void InstrFRE() {
  const std::int64_t given_number = EntryParameter(1), given_length = EntryParameter(2);
  const std::int64_t number = given_number == kNotGiven ? 0 : given_number;
  const std::int64_t length = given_length == kNotGiven ? 0 : given_length;
  // The checks come before ReleaseComplexSeries, so the old series are still in place when a
  // request is rejected. A number of 0 is allowed and simply clears them; the length must be
  // positive even then.
  if (number < 0) runtime::ReportError(kBadCount, "number", static_cast<long>(number), ">=0");
  if (length <= 0) runtime::ReportError(kBadCount, "length", static_cast<long>(length), ">0");
  const auto n = static_cast<std::size_t>(number), len = static_cast<std::size_t>(length);
  // Tests n * len * 16 for overflow by division, since the product itself would wrap around. The n
  // > 0 test keeps the division valid.
  if (n > 0 && len > std::numeric_limits<std::size_t>::max() / 16 / n) language::ReportOutOfMemory();
  ReleaseComplexSeries();
  if (!language::HasComplexSeriesTable()) language::CreateComplexSeriesTable();
  auto* block = static_cast<double*>(language::NewSharedStorage(n * len * 16));
  const std::int64_t base = language::CreateNumberedSeries(number, language::kTypeComplex);
  // Series i starts 2 * i * length doubles into the block: with length 100, the third series (i =
  // 2) starts at double 400. The series use this storage rather than own separate pieces.
  for (std::int64_t i = 0; i < number; ++i)
    language::GetComplexSeriesByNumber(base + i)->UseOutsideStorage(block + 2 * i * length, 1, length);
  language::SetReservedMatrix("%Z", number > 0 ? length : 0, number, block);
  // Later instructions that are given no end entry or need a full length, such as CCL and RTO,
  // take it from here.
  DefaultComplexLength() = length;
}

}  // namespace quob::transform

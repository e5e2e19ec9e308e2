// SAMPLE and ORDER over a fitted range and the SMPL mask.
#include "instructions/transform/series/sample_order.h"

#include <algorithm>
#include <cstring>

#include "instructions/transform/default_range.h"
#include "instructions/transform/entry_scope.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/series/series_access.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::transform {
namespace {


// The range fitted to the series, masked by the formula or the SMPL exclusions, checked.
language::ESample MaskedRange(const language::SERIES* series, std::int64_t start, std::int64_t end,
                              const language::EntryFormula* sample) {
  // An empty fit is an error here, while a reversed range skips the mask and is left to
  // CheckRange.
  language::ESample s = FitRangeToSeries(start, end, series, RangeRules{true, false, false, false});
  if (s.start == kEmpty || s.end == kEmpty) runtime::ReportError(510);
  if (s.end >= s.start) {
    EntryScope scope;
    language::ESample::ApplySmpl(s, sample);
  }
  CheckRange(s);
  return s;
}

// Element 0 of the copy is entry s.start. The copy lets callers overwrite the series while still
// reading its old values; it comes from the temporary allocator and is not freed here.
const double* Snapshot(language::SERIES* series, const language::ESample& s) {
  const std::int64_t n = s.end - s.start + 1;
  const double* values = ReadableRange(series, s.start, s.end);
  auto* copy = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n)));
  std::memcpy(copy, values, static_cast<std::size_t>(n) * sizeof(double));
  return copy;
}

// The permutation of step 2: sorted valid keys, then missing keys, then excluded entries
// (in reverse entry order); returns the number of valid keys.
std::int64_t SortPermutation(const double* keys, const language::ESample& s, bool descending,
                             std::vector<std::int64_t>& perm, std::int64_t* included) {
  // perm holds entry numbers, not offsets. For entries 1 to 5 with keys 3, missing, 1, 3 and entry
  // 5 excluded, an ascending sort gives 3, 1, 4, 2, 5; the return value is 3 and *included is 4.
  std::vector<std::int64_t> missing, excluded;
  perm.clear();
  for (std::int64_t i = s.start; i <= s.end; ++i) {
    if (!s.Included(i)) excluded.push_back(i);
    else if (runtime::IsValidValue(keys[i - s.start])) perm.push_back(i);
    else missing.push_back(i);
  }
  const std::int64_t valid = static_cast<std::int64_t>(perm.size());
  // The comparison is strict in both directions, so tied keys keep entry order even when
  // descending. Missing keys stay out of the sort because they have no place in that ordering.
  std::stable_sort(perm.begin(), perm.end(), [&](std::int64_t a, std::int64_t b) {
    const double x = keys[a - s.start], y = keys[b - s.start];
    return descending ? x > y : x < y;
  });
  *included = valid + static_cast<std::int64_t>(missing.size());
  perm.insert(perm.end(), missing.begin(), missing.end());
  perm.insert(perm.end(), excluded.rbegin(), excluded.rend());
  return valid;
}

void WriteRanks(language::SERIES* ranks, const double* keys, const language::ESample& s,
                const std::vector<std::int64_t>& perm, std::int64_t valid) {
  double* out = WritableRange(ranks, s.start, s.end);
  // Everything starts as missing, and that is what excluded entries and missing keys keep.
  for (std::int64_t i = s.start; i <= s.end; ++i) out[i - s.start] = runtime::MissingValue();
  for (std::int64_t j = 0; j < valid;) {
    std::int64_t last = j;
    while (last + 1 < valid && keys[perm[last + 1] - s.start] == keys[perm[j] - s.start]) ++last;
    // Tied keys share the average of their 1-based ranks. Sorted keys 1, 3, 3 have the tie at j =
    // 1 and last = 2, so both get (1 + 2 + 2) / 2 = 2.5.
    const double rank = static_cast<double>(j + last + 2) / 2.0;
    for (std::int64_t k = j; k <= last; ++k) out[perm[k] - s.start] = rank;
    j = last + 1;
  }
}

void WriteIndexes(language::SERIES* indexes, const language::ESample& s, const std::vector<std::int64_t>& perm,
                  std::int64_t included) {
  if (included < 1) return;
  // The elements are 64-bit integers, so this goes through EntryAddress instead of WritableRange,
  // which returns doubles. Entry numbers fill consecutive entries from s.start, those of missing
  // keys after the valid ones, and nothing is written past them.
  language::SERIES::BeginWrite(indexes, {s.start, s.start + included - 1});
  for (std::int64_t k = 0; k < included; ++k)
    *static_cast<std::int64_t*>(language::SERIES::EntryAddress(indexes, s.start + k)) = perm[k];
}

void Rearrange(language::SERIES* series, const language::ESample& s, const std::vector<std::int64_t>& perm) {
  // The copy has to be taken before writing, since positions are filled in sorted order and would
  // overwrite values still needed. perm covers the whole range, so excluded entries are moved too,
  // to its end.
  const double* old = Snapshot(series, s);
  double* out = WritableRange(series, s.start, s.end);
  for (std::size_t k = 0; k < perm.size(); ++k) out[k] = old[perm[k] - s.start];
}


}  // namespace

void SampleSeries(language::SERIES* source, std::int64_t start, std::int64_t end, language::SERIES* target,
                  std::int64_t target_start, std::int64_t interval, const language::EntryFormula* sample) {
  const language::ESample s = MaskedRange(source, start, end, sample);
  const std::int64_t n = interval < 2 ? 1 : interval;
  const std::int64_t l = target_start != kNotGiven ? target_start : s.start;
  if (target == nullptr) target = source;
  const double* old = Snapshot(source, s);
  // Reserves room for the largest possible count: entries 1 to 10 with an interval of 3 visit 1,
  // 4, 7 and 10, and 9 / 3 = 3 gives four target entries.
  double* out = WritableRange(target, l, l + (s.end - s.start) / n);
  std::int64_t written = 0;
  // The step counts entries of the range, and excluded ones are dropped afterwards. If entry 4 is
  // excluded in that case, the values of 1, 7 and 10 are written consecutively and %NOBS is 3.
  for (std::int64_t i = s.start; i <= s.end; i += n)
    if (s.Included(i)) out[written++] = old[i - s.start];
  language::SetReservedScalar("%NOBS", written);
}

void OrderSeries(language::SERIES* key, std::int64_t start, std::int64_t end,
                 const std::vector<language::SERIES*>& carried, const OrderOptions& options) {
  const language::ESample s = MaskedRange(key, start, end, options.sample);
  const double* keys = Snapshot(key, s);
  std::vector<std::int64_t> perm;
  std::int64_t included = 0;
  const std::int64_t valid = SortPermutation(keys, s, options.descending, perm, &included);
  // The count includes entries whose key is missing but not those the mask excludes.
  language::SetReservedScalar("%NOBS", included);
  // Ranks take precedence over indexes, and either one returns before the key or a carried series
  // is rearranged.
  if (options.ranks != nullptr) return WriteRanks(options.ranks, keys, s, perm, valid);
  if (options.indexes != nullptr) return WriteIndexes(options.indexes, s, perm, included);
  std::vector<language::SERIES*> series{key};
  // Duplicates are dropped, because a series rearranged twice would have the permutation applied
  // twice. ALL replaces the carried list rather than adding to it.
  for (language::SERIES* c : options.all ? WrittenWorkspaceSeries() : carried)
    if (c != nullptr && std::find(series.begin(), series.end(), c) == series.end()) series.push_back(c);
  for (language::SERIES* c : series) Rearrange(c, s, perm);
}

void InstrSAM() {
  // Parameters: source, start, end, target, target start; options INT, SMPL.
  const CompiledFormula sample = OptionFormula(1);
  SampleSeries(SeriesParameter(1), EntryParameter(2), EntryParameter(3), SeriesParameter(4), EntryParameter(5),
               OptionInteger(0), sample.OrNull());
}

void InstrORD() {
  // Parameters: key, start, end, series to carry; options DEC, RAN, ALL, SMPL, IND.
  const CompiledFormula sample = OptionFormula(3);
  OrderOptions options;
  options.descending = OptionSwitch(0);
  options.ranks = OptionSeries(1);
  options.all = OptionSwitch(2);
  options.sample = sample.OrNull();
  options.indexes = OptionSeries(4);
  std::vector<language::SERIES*> carried;
  // Parameters from the fourth on are the series to carry; those that yield no series are passed
  // over.
  for (std::int64_t k = 4; k <= interp::CurrentParameters().Count(); ++k)
    if (language::SERIES* c = SeriesParameter(static_cast<int>(k))) carried.push_back(c);
  OrderSeries(SeriesParameter(1), EntryParameter(2), EntryParameter(3), carried, options);
}

}  // namespace quob::transform

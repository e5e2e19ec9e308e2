// Sample ranges: defaults, checks, fitting to series, masks and exclusion lists.
#include "language/sample.h"

#include "language/language_hooks.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/working_calendar.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::language {

namespace {

// Resolves a sample range from what was given, the current SMPL and the series involved, and
// records excluded entries in an optional mask. Bounds not given are filled in and flagged as
// defaulted, and later fitting may move only the flagged ones. A null mask means that each entry
// of the range is included; a mask is made when something has to be excluded. Formula evaluation
// works by setting the shared T cell entry by entry and restoring it afterwards. Two marker values
// in start and end stand for a bound not given and for an empty range, so they must be tested
// before any arithmetic.
constexpr std::int64_t kNotGiven = -32766;
constexpr std::int64_t kEmpty = -32765;
constexpr int kNoSeries = 506;
constexpr int kNoEntries = 510;
constexpr int kBackwards = 511;
constexpr int kNoEnd = 513;
constexpr int kRangeBelowOne = 505;

// Both markers are large negative numbers that would otherwise pass for entries in a comparison.
bool Valid(std::int64_t v) { return v != kNotGiven && v != kEmpty; }

// Position of entry i within its panel individual (P periods), 0-based.
bool MissingAt(const SERIES* series, std::int64_t entry) {
  // An entry without an address counts as missing, just like a stored missing value.
  const void* p = SERIES::EntryAddress(series, entry);
  return p == nullptr || !runtime::IsValidValue(*static_cast<const double*>(p));
}

void FitStart(ESample& s, const SERIES* series, std::int64_t lag, std::int64_t first) {
  if (s.start < first) s.start = first;
  // When the bounds lie in different individuals of a panel, only the clamp to the storage applies
  // and no missing values are trimmed.
  if (!SamePanelIndividual(s.start, s.end)) return;
  while (s.start <= s.end && MissingAt(series, s.start - lag)) ++s.start;
}

// False when a panel puts the end outside the start's individual (fitting stops).
bool FitEnd(ESample& s, const SERIES* series, std::int64_t lag, std::int64_t last) {
  if (s.end > last) s.end = last;
  // False tells FitToSeries to accept the range as it stands, without its test for an empty
  // result.
  if (!SamePanelIndividual(s.start, s.end)) return false;
  while (s.end >= s.start && MissingAt(series, s.end - lag)) --s.end;
  return true;
}

// Evaluates the formula at every entry of start..end with T set, restoring T.
template <typename Use>
void EvaluateOverRange(const ESample& s, const EntryFormula* formula, Use use) {
  std::int64_t& t = GetInterpreterCells().current_entry;
  // T may be in use by the caller, so its value is put back once the loop ends.
  const std::int64_t saved = t;
  for (std::int64_t i = s.start; i <= s.end; ++i) {
    t = i;
    double v = runtime::MissingValue();
    // A failed evaluation is passed on as a missing value, whatever the formula left in v.
    if (!formula->Evaluate(&v)) v = runtime::MissingValue();
    use(i, v);
  }
  t = saved;
}

bool EvaluatesAtStart(const ESample& s, const EntryFormula* formula) {
  // A trial evaluation at the first entry decides whether the formula is usable at all; callers
  // fall back or return null when it is not.
  if (formula == nullptr || formula->IsMissingSeriesReference()) return false;
  std::int64_t& t = GetInterpreterCells().current_entry;
  const std::int64_t saved = t;
  t = s.start;
  double v = 0.0;
  const bool ok = formula->Evaluate(&v);
  t = saved;
  return ok;
}

}  // namespace

SampleState& GetSampleState() {
  static SampleState state;
  return state;
}

void ResetSampleState() { GetSampleState() = SampleState{}; }

void SetDefaultLengthFromSeries(std::int64_t last) {
  SampleState& g = GetSampleState();
  // Only the first series sets the default; once a length is known, later calls change nothing.
  if (g.default_length != kNotGiven) return;
  g.default_length = last;
  g.smpl_start = 1;
  g.smpl_end = last;
  g.exclusion_list.clear();
  g.smpl_set = false;
}

void ESample::Normalize(ESample& s) {
  const SampleState& g = GetSampleState();
  // The flags must be taken before the bounds are filled in, since afterwards a default looks the
  // same as a given value.
  s.start_defaulted = s.start == kNotGiven;
  s.end_defaulted = s.end == kNotGiven;
  s.pending = false;
  if (s.start == kNotGiven) s.start = g.smpl_start != kNotGiven ? g.smpl_start : 1;
  // An end not given comes from SMPL, then from the default length. If neither is set, there is no
  // end to use and error 513 is reported.
  if (s.end == kNotGiven) s.end = g.smpl_end != kNotGiven ? g.smpl_end : g.default_length;
  if (s.end == kNotGiven) runtime::ReportError(kNoEnd);
  // The first end resolved becomes the default length for later samples.
  if (g.default_length == kNotGiven) GetSampleState().default_length = s.end;
  CheckStart(s);
}

void ESample::CheckStart(const ESample& s) {
  // Estimators keep their arrays by entry from 0 up: a range reaching below entry 1 is
  // refused before anything is read or written through it.
  if (Valid(s.start) && s.start < 1)
    runtime::ReportError(kRangeBelowOne, "Using", static_cast<long>(s.start), static_cast<long>(s.end),
                         s.fitted != nullptr ? s.fitted->Name() : "(none)");
}

void ESample::Check(ESample& s) {
  Normalize(s);
  if (s.start != kEmpty && s.end != kEmpty) {
    // Only a range given explicitly at both ends is reported as backwards. With a defaulted bound,
    // the same situation ends in the error for no entries below.
    if (s.end < s.start && !s.start_defaulted && !s.end_defaulted)
      runtime::ReportError(kBackwards, static_cast<long>(s.start), static_cast<long>(s.end));
    if (s.end >= s.start && Count(s) > 0) return;
  }
  runtime::ReportError(kNoEntries);
}

void ESample::FitToSeries(ESample& s, const SERIES* series, std::int64_t lag) {
  if (series == nullptr) runtime::ReportError(kNoSeries);
  if (series->IsSystem()) return;
  // Remembers the first series fitted, whose name CheckStart puts in its message.
  if (s.fitted == nullptr) s.fitted = series;
  const SampleState& g = GetSampleState();
  const bool storage = series->HasStorage();
  // Entry i of the sample reads entry i - lag of the series, so the usable range shifts by the
  // lag: storage 1 to 100 with lag 2 serves entries 3 to 102.
  const std::int64_t first = series->StorageFirst() + lag, last = series->StorageLast() + lag;
  if (s.pending) {
    s.start_defaulted = s.end_defaulted = false;
    // An explicit SMPL bound wins and is not flagged as defaulted, so missing values at the edge
    // do not move it. A bound taken from the storage is flagged and gets trimmed below.
    if (s.start == kNotGiven) {
      if (g.smpl_set && g.smpl_start != kNotGiven) s.start = g.smpl_start;
      else if (storage) s.start = first, s.start_defaulted = true;
      else s.start = s.end = kEmpty;
    }
    if (s.end == kNotGiven) {
      if (g.smpl_set && g.smpl_end != kNotGiven) s.end = g.smpl_end;
      else if (storage) s.end = last, s.end_defaulted = true;
      else s.start = s.end = kEmpty;
    }
    s.pending = s.start == kEmpty || s.end == kEmpty;
  }
  if (storage) {
    if (s.start_defaulted && Valid(s.start)) FitStart(s, series, lag, first);
    bool fitted = true;
    if (s.end_defaulted && Valid(s.end)) fitted = FitEnd(s, series, lag, last);
    if (!fitted || s.end >= s.start) return;
  }
  // Reached when the series has no storage, even if bounds were given, or when trimming left
  // nothing.
  s.start = s.end = kEmpty;
}

void ESample::FitToDefined(ESample& s, const SERIES* series) {
  if (series == nullptr) runtime::ReportError(kNoSeries);
  if (s.pending) {
    s.start_defaulted = s.start == kNotGiven;
    s.end_defaulted = s.end == kNotGiven;
    if (s.start_defaulted) s.start = series->DefinedFirst();
    if (s.end_defaulted) s.end = series->DefinedLast();
    s.pending = false;
  }
  // Uses the defined range alone, without looking for missing values, and leaves explicit bounds
  // where they are.
  if (s.start_defaulted && s.start < series->DefinedFirst()) s.start = series->DefinedFirst();
  if (s.end_defaulted && s.end > series->DefinedLast()) s.end = series->DefinedLast();
}

void ESample::DropMissing(ESample& s, const SERIES* series, std::int64_t lag) {
  if (series == nullptr) runtime::ReportError(kNoSeries);
  if (series->IsSystem() || s.start == kEmpty || s.end == kEmpty || s.end < s.start) return;
  // Off a panel, storage of consecutive doubles is read in place.
  const double* values = nullptr;  // values[j - first] is entry j
  const std::int64_t first = series->HasStorage() ? series->StorageFirst() : 0;
  // The address test proves that the entries are contiguous: the last must lie exactly last -
  // first doubles after the first. Otherwise each entry is looked up separately.
  if (PanelPeriods() == 0 && series->HasStorage()) {
    const auto* base = static_cast<const double*>(SERIES::EntryAddress(series, series->StorageFirst()));
    if (base != nullptr && static_cast<const double*>(SERIES::EntryAddress(series, series->StorageLast())) ==
                               base + (series->StorageLast() - series->StorageFirst()))
      values = base;
  }
  for (std::int64_t i = s.start; i <= s.end; ++i) {
    const std::int64_t j = i - lag;
    if (values != nullptr) {
      if (j >= first && j <= series->StorageLast() && runtime::IsValidValue(values[j - first])) continue;
      // The mask is made at the first exclusion, so a sample without missing entries keeps its
      // null mask.
      if (s.mask == nullptr) AllocateMask(s);
      s.Exclude(i);
      continue;
    }
    bool keep = series->HasStorage() && j >= series->StorageFirst() && j <= series->StorageLast();
    // In a panel, a lag that crosses into another individual drops the entry even if a value
    // exists there.
    keep = keep && SamePanelIndividual(i, j) && !MissingAt(series, j);
    if (keep) continue;
    if (s.mask == nullptr) AllocateMask(s);
    s.Exclude(i);
  }
}

void ESample::TrimExcluded(ESample& s, bool defaulted_only) {
  if (s.mask == nullptr) return;
  if (s.start_defaulted || !defaulted_only)
    while (s.start <= s.end && !s.Included(s.start)) ++s.start;
  if (s.end_defaulted || !defaulted_only)
    while (s.end >= s.start && !s.Included(s.end)) --s.end;
  // Everything was excluded, so the range takes the empty marker and the mask goes.
  if (s.end < s.start) {
    s.start = s.end = kEmpty;
    s.mask = nullptr;
    return;
  }
  // A mask that excludes nothing any more is dropped: flags 0 1 1 1 0 over entries 1 to 5 trim to
  // 2 to 4 with no mask, while 0 1 0 1 0 trims to the same range and keeps it.
  if (Count(s) == s.end - s.start + 1) s.mask = nullptr;
}

void ESample::ApplySmpl(ESample& s, const EntryFormula* formula) {
  if (EvaluatesAtStart(s, formula)) {
    // Starts from a fresh mask, so exclusions made earlier are replaced and not combined.
    AllocateMask(s);
    EvaluateOverRange(s, formula, [&s](std::int64_t i, double v) {
      if (!runtime::IsValidValue(v) || v == 0.0) s.Exclude(i);
    });
    return;
  }
  const std::vector<std::int64_t>& list = GetSampleState().exclusion_list;
  // An empty list is passed as null, which clears the mask; otherwise the list must end in 0.
  FromExclusionList(s, list.empty() ? nullptr : list.data());
}

double* ESample::EvaluateSeries(ESample& s, const EntryFormula* formula, int mode) {
  if (!EvaluatesAtStart(s, formula) || s.end < s.start) return nullptr;
  const std::int64_t n = s.end - s.start + 1;
  auto* values = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n)));
  for (std::int64_t k = 0; k < n; ++k) values[k] = 0.0;
  // An existing mask is kept, so these exclusions add to the earlier ones.
  if (mode != 0 && s.mask == nullptr) AllocateMask(s);
  const std::int64_t origin = s.start;
  EvaluateOverRange(s, formula, [&](std::int64_t i, double v) {
    values[i - origin] = v;
    const bool missing = !runtime::IsValidValue(v);
    // Mode 1 excludes missing values, mode 2 also negative ones, and mode 3 also zero. The value
    // itself stays in the returned array in each case.
    if ((mode == 1 && missing) || (mode == 2 && (missing || v < 0)) || (mode == 3 && (missing || v <= 0)))
      s.Exclude(i);
  });
  return values;
}

std::int16_t* ESample::AllocateMask(ESample& s) {
  if (s.end < s.start) runtime::ReportError(kBackwards, static_cast<long>(s.start), static_cast<long>(s.end));
  const std::int64_t n = s.end - s.start + 1;
  s.mask = static_cast<std::int16_t*>(runtime::MemAllocTempBytes(static_cast<std::size_t>(n) * sizeof(std::int16_t)));
  // The origin records which entry mask[0] stands for, so start can move later without shifting
  // the flags.
  s.mask_origin = s.start;
  for (std::int64_t k = 0; k < n; ++k) s.mask[k] = 1;
  return s.mask;
}

std::int64_t ESample::Count(const ESample& s) {
  if (s.end < s.start) return 0;
  if (s.mask == nullptr) return s.end - s.start + 1;
  std::int64_t n = 0;
  for (std::int64_t i = s.start; i <= s.end; ++i) n += s.Included(i) ? 1 : 0;
  return n;
}

bool ESample::IsMasked(const ESample& s) { return s.end >= s.start && Count(s) != s.end - s.start + 1; }

std::vector<std::int64_t> ESample::ToExclusionList(const ESample& s) {
  std::vector<std::int64_t> list;
  if (s.mask == nullptr) return list;
  list.reserve(static_cast<std::size_t>((s.end - s.start) / 3 + 2));
  bool previous = true;
  std::int64_t run_start = 0;
  for (std::int64_t i = s.start; i <= s.end; ++i) {
    const bool included = s.Included(i);
    // A run is written as its first entry, then minus its last entry if it is longer than one. In
    // 1 to 8 with 3, 5, 6 and 7 excluded, the list is 3, 5, -7, 0.
    if (previous && !included) {
      list.push_back(i);
      run_start = i;
    } else if (!previous && included && i - 1 > run_start) {
      list.push_back(-(i - 1));
    }
    previous = included;
  }
  // A run that reaches the end of the range has no included entry after it to close it.
  if (!previous && s.end > run_start) list.push_back(-s.end);
  list.push_back(0);
  return list;
}

void ESample::FromExclusionList(ESample& s, const std::int64_t* list) {
  if (list == nullptr) {
    s.mask = nullptr;
    return;
  }
  AllocateMask(s);
  std::int64_t previous = 0;
  for (const std::int64_t* p = list; *p != 0; ++p) {
    const std::int64_t a = *p;
    if (a > 0) {
      if (a >= s.start && a <= s.end) s.Exclude(a);
    } else {
      // The entry that opened the run was handled on its own, so the run continues one past it: 5,
      // -7 excludes 5 and then 6 to 7. Both ends are clipped to the sample, so a run that began
      // before start still excludes the part inside.
      const std::int64_t from = previous + 1 > s.start ? previous + 1 : s.start;
      const std::int64_t to = -a < s.end ? -a : s.end;
      for (std::int64_t i = from; i <= to; ++i) s.Exclude(i);
    }
    previous = a;
  }
}

}  // namespace quob::language

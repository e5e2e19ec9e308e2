// Fitting the estimation range to regressors and excluding unusable entries.
#include "estimation/least_squares/estimation_sample.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "estimation/least_squares/stored_series.h"
#include "language/equation.h"
#include "language/working_calendar.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

constexpr int kNoSeries = 506;
constexpr int kMapOutsideData = 515;
constexpr std::int64_t kNotGiven = -32766;
constexpr std::int64_t kEmpty = -32765;
constexpr std::uint64_t kExponent = 0x7FF0000000000000ull;

bool SkipPair(const Pair& p) {
  if (p.series == nullptr) runtime::ReportError(kNoSeries);
  return language::IsConstantSeries(p.series);
}

bool Usable(const Pair& p, std::int64_t t) { return runtime::IsValidValue(PairValue(p, t)); }

void MakeEmpty(ESample& s) { s.start = s.end = kEmpty; }

// Step 1 of the fitting: open ends from SMPL or the series.
void FillOpenEnds(ESample& s, bool has_data, std::int64_t first, std::int64_t last) {
  const language::SampleState& smpl = language::GetSampleState();
  const bool smpl_active = smpl.smpl_set && smpl.smpl_start != kNotGiven;
  if (s.start == kNotGiven) {
    if (smpl_active) s.start = smpl.smpl_start;
    else if (has_data) s.start = first, s.start_defaulted = true;
    else s.start = s.end = kEmpty;
  }
  if (s.end == kNotGiven) {
    if (smpl_active && smpl.smpl_end != kNotGiven) s.end = smpl.smpl_end;
    else if (has_data) s.end = last, s.end_defaulted = true;
    else s.start = s.end = kEmpty;
  }
  s.pending = s.start == kEmpty || s.end == kEmpty;
}

// Excludes the entries of the sample where the pair is outside its defined range, lags into
// another individual of a panel (r periods each) or reads a missing value through value(k).
template <typename ValueAt>
void MarkMissingOf(ESample& s, const Pair& p, std::int64_t r, ValueAt value) {
  std::int64_t first = 0, last = 0;
  p.series->DefinedRange(&first, &last);
  const bool has_data = first != kEmpty;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    const std::int64_t k = t - p.lag;
    bool ok = has_data && k >= first && k <= last;
    if (ok && r > 0) {
      const std::int64_t pos = PanelPosition(t, r) - p.lag;
      ok = pos >= 0 && pos < r;
    }
    ok = ok && runtime::IsValidValue(value(k));
    if (ok) continue;
    if (s.mask == nullptr) ESample::AllocateMask(s);
    s.Exclude(t);
  }
}

// MarkMissingOf for stored values off a panel: the entries whose lagged entry lies outside
// the defined range or the storage are excluded, and the values inside are tested in place,
// a run at a time, an entry at a time only in a run that holds a missing value.
void MarkMissingStored(ESample& s, const Pair& p, const StoredSeries& stored) {
  std::int64_t first = 0, last = 0;
  p.series->DefinedRange(&first, &last);
  const auto exclude = [&s](std::int64_t t) {
    if (s.mask == nullptr) ESample::AllocateMask(s);
    s.Exclude(t);
  };
  std::int64_t lo = s.end + 1, hi = s.end;  // the entries whose lagged entry may hold a value
  if (first != kEmpty) {
    lo = std::max(s.start, std::max(first, stored.first) + p.lag);
    hi = std::min(s.end, std::min(last, stored.last) + p.lag);
  }
  if (lo > hi) {
    for (std::int64_t t = s.start; t <= s.end; ++t) exclude(t);
    return;
  }
  for (std::int64_t t = s.start; t < lo; ++t) exclude(t);
  constexpr std::int64_t kRun = 256;
  const std::int64_t shift = -stored.first - p.lag;  // stored.values[t + shift] is the entry t - lag
  const double* values = stored.values;
  for (std::int64_t t0 = lo; t0 <= hi; t0 += kRun) {
    const std::int64_t t1 = std::min(hi, t0 + kRun - 1);
    // A missing value is an infinity or a NaN: a run without the largest exponent has none.
    bool finite = true;
    for (std::int64_t t = t0; t <= t1; ++t)
      finite &= (std::bit_cast<std::uint64_t>(values[t + shift]) & kExponent) != kExponent;
    if (finite) continue;
    for (std::int64_t t = t0; t <= t1; ++t)
      if (!runtime::IsValidValue(values[t + shift])) exclude(t);
  }
  for (std::int64_t t = hi + 1; t <= s.end; ++t) exclude(t);
}

}  // namespace

double PairValue(const Pair& pair, std::int64_t t) {
  if (language::IsConstantSeries(pair.series)) return 1.0;
  return pair.series->Value(t - pair.lag);
}

void ESample::IncludeSeries(ESample& s, std::span<const Pair> pairs) {
  for (const Pair& p : pairs) {
    if (SkipPair(p)) continue;
    std::int64_t first = 0, last = 0;
    p.series->DefinedRange(&first, &last);
    const bool has_data = first != kEmpty;
    first += p.lag;
    last += p.lag;
    if (s.pending) FillOpenEnds(s, has_data, first, last);
    if (!has_data) {
      MakeEmpty(s);
      continue;
    }
    if (s.start == kEmpty || s.end == kEmpty) continue;
    if (s.start_defaulted) s.start = std::max(s.start, first);
    if (s.end_defaulted) s.end = std::min(s.end, last);
    const std::int64_t r = language::PanelPeriods();
    const bool may_move = r <= 0 || language::SamePanelIndividual(s.start, s.end);
    if (may_move && s.start_defaulted)
      while (s.start <= s.end && !Usable(p, s.start)) ++s.start;
    if (may_move && s.end_defaulted)
      while (s.end >= s.start && !Usable(p, s.end)) --s.end;
    if (s.end < s.start) MakeEmpty(s);
  }
}

void ESample::MarkMissing(ESample& s, std::span<const Pair> pairs) {
  const std::int64_t r = language::PanelPeriods();
  for (const Pair& p : pairs) {
    if (SkipPair(p)) continue;
    if (s.start < 0 || s.end < s.start) continue;
    StoredSeries stored;
    if (!StoredSeries::Of(p.series, &stored))
      MarkMissingOf(s, p, r, [&p](std::int64_t k) { return p.series->Value(k); });
    else if (r == 0 && stored.values != nullptr)
      MarkMissingStored(s, p, stored);
    else
      MarkMissingOf(s, p, r, [&stored](std::int64_t k) { return stored.At(k); });
  }
}

void ESample::MarkUnusableWeights(ESample& s) {
  if ((s.spread == nullptr && s.weight == nullptr) || s.start < 0 || s.end < s.start) return;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!s.Included(t)) continue;
    const std::int64_t k = s.Mapped(t);
    const bool bad_spread = s.spread != nullptr && !(runtime::IsValidValue(s.spread[k]) && s.spread[k] > 0.0);
    const bool bad_weight = s.weight != nullptr && !runtime::IsValidValue(s.weight[k]);
    if (!bad_spread && !bad_weight) continue;
    if (s.mask == nullptr) AllocateMask(s);
    s.Exclude(t);
  }
}

void ESample::CheckEntryMap(const ESample& s, std::int64_t first, std::int64_t last) {
  if (s.entry_map == nullptr || s.start < 0) return;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!s.Included(t)) continue;
    const std::int64_t k = s.entry_map[t];
    if (k < first || k > last)
      runtime::ReportError(kMapOutsideData, static_cast<long>(k), static_cast<long>(t), static_cast<long>(first),
                           static_cast<long>(last));
  }
}

}  // namespace quob::estimation

// Value transfer between calendars: choosing the mode and accumulating weighted values.
#include "datafiles/calendar_transfer.h"

#include <algorithm>
#include <cmath>

#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::datafiles {

using runtime::ECalendar;
using runtime::EDate;

namespace {

// Dated for the purpose of relating entries: classes 2-5, or mapped with a table.
bool IsDated(const ECalendar& c) {
  // The range test relies on the numeric order of the class constants. A mapped calendar without
  // its table counts as undated, so its values are copied by position.
  return (c.calendar_class >= runtime::kPerYear && c.calendar_class <= runtime::kYearsPer) ||
         (c.calendar_class == runtime::kMapped && c.mapping_table != nullptr);
}

bool BothPanels(const ECalendar& a, const ECalendar& b) {
  return a.panel_kind == runtime::kPanel && b.panel_kind == runtime::kPanel;
}

// The texts of the verbose line by mode.
const char* ModeText(int mode) {
  if (mode < 0) return "Copy without dates";
  if (mode == kTransferSameFrequency) return "Copy with dates";
  if (mode == kTransferExpand) return "Expand";
  return "Compact";
}

// The weight of a source value for target entry i; -2 the source lies beyond i, 2 before it.
double EntryWeight(const TransferSettings& s, const SourcePoint& source, std::int64_t i) {
  const ECalendar& target = *s.target;
  const SourcePoint point = EntryPoint(target, i);
  if (s.mode == kTransferExpand) {
    // The expansion compares source with target and takes the result as it is; the compactions
    // compare target with source.
    return runtime::CompareEntryDates(source.individual, source.date, *s.source, point.individual,
                                      point.date, target);
  }
  const double w = runtime::CompareEntryDates(point.individual, point.date, target, source.individual,
                                              source.date, *s.source);
  // Swapping the arguments also swaps the meaning of the two "no overlap" codes, so only 2 and -2
  // change sign; real weights pass through.
  return w == 2 || w == -2 ? -w : w;
}

// The target entries a source value can overlap, one entry wider on each side.
struct Reach {
  std::int64_t first;
  std::int64_t last;
};

Reach ReachOf(const TransferSettings& s, const SourcePoint& source) {
  if (s.mode == kTransferPanelsNoDates) {  // the entries of the same individual
    // Individual 3 with a record length of 10 reaches entries 21 to 30.
    const std::int64_t length = s.target->RecordLength();
    return {(source.individual - 1) * length + 1, source.individual * length};
  }
  const std::int64_t a = runtime::MapEntry(source.entry, *s.source, *s.target, 0);
  const std::int64_t b = runtime::MapEntry(source.entry, *s.source, *s.target, 1);
  // Taking the minimum and maximum makes the order of the two mapped ends irrelevant.
  return {std::min(a, b) - 1, std::max(a, b) + 1};
}

// Adds v with weight w by the mode's rule.
void AddContribution(int mode, std::int64_t selected, double v, double w, TransferAccumulator& r) {
  // The accumulated field holds the missing value until the first contribution, so the first one
  // must replace it, not be added to it.
  const bool empty = !runtime::IsValidValue(r.accumulated);
  switch (mode) {
    case kCompactGeometric:
      if (v <= 0) {
        // The caller adds nothing while the weight is negative, so one non-positive value spoils
        // the whole entry until StoreAccumulated resets it.
        r.weight = -1;
        return;
      }
      v = std::log(v);
      [[fallthrough]];
    case kCompactAverage:
    case kCompactSum:
    case kTransferExpand:
      // Values 2 and 5 with weights 1 and 0.5 accumulate to 4.5 with weight 1.5, which the average
      // later turns into 3.
      r.weight = empty ? w : r.weight + w;
      r.accumulated = empty ? v * w : r.accumulated + v * w;
      return;
    case kCompactMaximum:
      // The weight stays 0 for maximum, minimum and first, so StoreAccumulated stores their result
      // undivided.
      if (empty || v > r.accumulated) r.accumulated = v;
      return;
    case kCompactMinimum:
      if (empty || v < r.accumulated) r.accumulated = v;
      return;
    case kCompactFirst:
      if (empty) r.accumulated = v;
      return;
    case kCompactSelect:
      // The weight serves as a counter here. With n = 3 and weights of 1, the third value is kept
      // and the counter moves to 4, which shuts out later values; if the count never reaches 3,
      // the entry is stored as missing.
      if (r.weight > static_cast<double>(selected)) return;
      r.weight += w;
      if (r.weight == static_cast<double>(selected)) {
        r.accumulated = v;
        r.weight = static_cast<double>(selected + 1);
      }
      return;
    default:  // the copies and LAS: the last value wins
      r.accumulated = v;
      r.weight = 1;
      return;
  }
}

}  // namespace

int CompareCalendarFrequency(const ECalendar& a, const ECalendar& b) {
  if (IsDated(a) && IsDated(b)) {
    // A mapped target is treated as the same frequency whatever the dated source is, before any
    // periods are compared.
    if (b.calendar_class == runtime::kMapped) return kTransferSameFrequency;
    const double fa = a.PeriodsPerYear();
    const double fb = b.PeriodsPerYear();
    if (fa == fb) return kTransferSameFrequency;
    // Monthly to quarterly (12 against 4) gives 1, a compaction; quarterly to monthly gives the
    // expansion mode.
    return fa > fb ? 1 : kTransferExpand;
  }
  return BothPanels(a, b) ? kTransferPanelsNoDates : kTransferNoDates;
}

int CompareCalendarKinds(const ECalendar& a, const ECalendar& b) {
  if (IsDated(a) && IsDated(b)) return 0;
  return BothPanels(a, b) ? -2 : -1;
}

int ChooseTransferMode(const ECalendar& source, const ECalendar& target, int compaction_method) {
  const int c = CompareCalendarFrequency(source, target);
  // Here 1 means only "source more frequent", although it equals kCompactAverage, so it must be
  // replaced by the requested method. Methods outside 1 to 8 fall back to the average, which also
  // keeps 9 from being taken for an expansion.
  if (c != 1) return c;
  return compaction_method >= kCompactAverage && compaction_method <= kCompactSelect ? compaction_method
                                                                                      : kCompactAverage;
}

void DescribeTransfer(char* buffer, std::size_t size, int mode, std::int64_t selected,
                      const ECalendar& source, const ECalendar& target) {
  char head[40];
  if (mode == kCompactSelect) {
    runtime::FormatString(head, sizeof head, "Select entry %d", static_cast<int>(selected));
  } else {
    runtime::FormatString(head, sizeof head, "%s", ModeText(mode));
  }
  char source_name[40], target_name[40];
  char source_label[runtime::kCalendarLabelSize], target_label[runtime::kCalendarLabelSize];
  source.Describe(source_name, false);
  target.Describe(target_name, false);
  // Each label has its own buffer because both are needed in the same line; the returned pointers
  // are printed, not the buffers.
  const char* first_source = source.EntryLabel(1, source_label, true);
  const char* first_target = target.EntryLabel(1, target_label, true);
  runtime::FormatString(buffer, size, "%s from %s %s to %s %s\n", head, source_name, first_source,
                        target_name, first_target);
}

TransferAccumulator NewTransferAccumulator() {
  return {runtime::MissingValue(), runtime::MissingValue(), 0.0, false};
}

SourcePoint EntryPoint(const ECalendar& calendar, std::int64_t n) {
  SourcePoint point;
  const std::int64_t length = calendar.RecordLength();
  std::int64_t time_entry = n;
  if (calendar.panel_kind == runtime::kPanel) {
    // Panel entries run through time within an individual: with a record length of 10, entry 25 is
    // individual 3, time entry 5.
    point.individual = (n - 1) / length + 1;
    time_entry = (n - 1) % length + 1;
  } else if (calendar.panel_kind == runtime::kIntraday) {
    // Intraday entries run through the sub-periods first: with the same length, entry 25 is
    // sub-period 5 of time entry 3.
    point.individual = (n - 1) % length + 1;
    time_entry = (n - 1) / length + 1;
  }
  point.date = calendar.EntryToDate(time_entry);
  point.entry = n;
  return point;
}

std::int64_t AccumulateValue(TransferEntries& entries, const TransferSettings& settings,
                             const SourcePoint& source, std::int64_t start, TransferAccumulator& r) {
  // s is the entry that owns the pending accumulation, while i looks ahead. The result must be
  // passed as the next start: if months 1 to 3 fall in quarter 1, each returns 1, and month 4
  // stores entry 1 and returns 2. The last entry stays pending until StoreAccumulated is called
  // for it.
  std::int64_t s = start;
  const int m = settings.mode;
  Reach reach{0, 0};
  bool reach_known = false;
  for (std::int64_t i = start; entries.HasEntry(i); ++i) {
    if (entries.EntryExcluded(i)) continue;
    double w = 0;
    if (m == kTransferPanelsNoDates) {
      const std::int64_t individual = EntryPoint(*settings.target, i).individual;
      if (source.individual < individual) return s;  // this individual's entries are used up
      w = source.individual == individual ? 0 : -2;
    } else if (m != kTransferNoDates) {
      w = EntryWeight(settings, source, i);
    }
    // The walk has moved on, so the pending entry is finished before anything is added for i. When
    // the source lies before i (weight 2) this is skipped, as later values may still belong to s.
    if (w <= 1 && i != s) {
      StoreAccumulated(entries, settings, s, r);
      s = i;
    }
    if (w == -2) {
      if (i == start) continue;  // the usual step to the next entry
      // Passing over several entries: bound the walk by where the value can land, so that a
      // target without a range of its own never walks far (or forever) for one value.
      if (!reach_known) {
        reach = ReachOf(settings, source);
        reach_known = true;
      }
      if (i >= reach.last) return s;  // beyond every entry the value could overlap: dropped
      // The loop's own increment then lands on reach.first. A bounded target is not jumped, so
      // each entry passed over gets its missing store.
      if (!entries.RangeKnown() && i + 1 < reach.first) i = reach.first - 1;
      continue;
    }
    if (w > 1) return s;
    // SELECT lets missing values through because they count as source entries; the other modes
    // ignore them.
    const bool usable = runtime::IsValidValue(r.value) || m == kCompactSelect;
    if (usable && !r.skipped && r.weight >= 0) AddContribution(m, settings.selected, r.value, w, r);
    // A missing value still uses up its entry, which keeps later values at their positions.
    if (w == 0) {  // the copies without dates: one value, one entry
      StoreAccumulated(entries, settings, s, r);
      return s + 1;
    }
  }
  return s;
}

void StoreAccumulated(TransferEntries& entries, const TransferSettings& settings, std::int64_t entry,
                      TransferAccumulator& r) {
  if (r.skipped) return;
  double result = r.accumulated;
  // A negative weight is the mark of a spoiled geometric average, not a divisor.
  if (r.weight < 0) {
    result = runtime::MissingValue();
  } else if (r.weight > 0 && runtime::IsValidValue(result)) {
    if (settings.mode == kCompactAverage) result /= r.weight;
    // The accumulation holds logarithms: 2 and 8 with weight 1 each sum to ln 16, and half of that
    // gives back 4.
    if (settings.mode == kCompactGeometric) result = std::exp(result / r.weight);
  }
  entries.StoreValue(entry, result);
  // The weight and accumulation are cleared for the next entry, but the value is kept, since
  // AccumulateValue may still spread it over further entries.
  r.weight = 0;
  r.accumulated = runtime::MissingValue();
}

std::int64_t TargetEntryOf(std::int64_t n, const ECalendar& source, const ECalendar& target) {
  // This is the same mapping that ReachOf uses for one end of a value's reach.
  return runtime::MapEntry(n, source, target, 0);
}

}  // namespace quob::datafiles

// Value groups, their search object and the panel groupings.
#include "estimation/panel/panel_grouping.h"

#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

// The shared counting step: returns the index of the group now holding v.
std::int64_t CountValue(std::vector<ValueGroup>& g, std::int64_t& last_touched, double& largest, double v,
                        std::int64_t entry) {
  // Inserting shifts the later groups up by one, so every caller stores the returned index in
  // last_touched again.
  auto fresh = [&](std::size_t at) {
    g.insert(g.begin() + static_cast<std::ptrdiff_t>(at), ValueGroup{v, 0, 1, 0, entry, entry, nullptr});
    return static_cast<std::int64_t>(at);
  };
  // Values arriving in ascending order are appended without a search. The empty test lets a
  // negative first value in, since largest starts at 0.
  if (g.empty() || v > largest) {
    largest = g.empty() || v > largest ? v : largest;
    return last_touched = fresh(g.size());
  }
  // A run of equal values hits the group touched last and skips the scan. Entries arrive in rising
  // order, so overwriting last keeps it the highest one.
  if (last_touched >= 0 && g[static_cast<std::size_t>(last_touched)].value == v) {
    ValueGroup& r = g[static_cast<std::size_t>(last_touched)];
    ++r.count;
    r.last = entry;
    return last_touched;
  }
  // The scan stops at the first larger value, which keeps the array ascending: 2 arriving at {1,
  // 3} is inserted at index 1.
  for (std::size_t i = 0; i < g.size(); ++i) {
    if (g[i].value == v) {
      ++g[i].count;
      g[i].last = entry;
      return last_touched = static_cast<std::int64_t>(i);
    }
    if (g[i].value > v) return last_touched = fresh(i);
  }
  return last_touched = fresh(g.size());
}

}  // namespace

std::vector<ValueGroup> GroupByValue(const double* values, const ESample& sample) {
  std::vector<ValueGroup> groups;
  std::int64_t last_touched = -1;
  double largest = 0.0;
  // The value is read at the mapped entry, but first and last record the unmapped t. A negative
  // start gives no groups.
  for (std::int64_t t = sample.start; t <= sample.end && sample.start >= 0; ++t)
    if (sample.Included(t)) CountValue(groups, last_touched, largest, values[sample.Mapped(t)], t);
  return groups;
}

// The array is borrowed, not copied, so it must outlive the search.
GROUPSEARCH::GROUPSEARCH(std::vector<ValueGroup>* groups) : groups_(groups) {
  for (ValueGroup& g : *groups_) g.work = 0;
}

// groups_ points at the object's own own_. Returning the temporary directly builds it in the
// caller's place, which keeps that pointer right; a named local that was moved out would not.
GROUPSEARCH GROUPSEARCH::Create() { return GROUPSEARCH(); }

std::int64_t GROUPSEARCH::FindValue(double value) {
  if (!runtime::IsValidValue(value)) return 0;
  cached_value_ = value;
  // No entry number is known here, so 0 is passed; groups created this way have a meaningful count
  // but not a usable first or last.
  const std::int64_t i = CountValue(*groups_, last_touched_, largest_, value, 0);
  return (*groups_)[static_cast<std::size_t>(i)].count;
}

void GROUPSEARCH::AddValues(const double* values, std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i) FindValue(values[i]);
}

std::int64_t GROUPSEARCH::GroupIndex(double value) {
  if (!runtime::IsValidValue(value)) return -1;
  std::vector<ValueGroup>& g = *groups_;
  if (cached_index_ >= 0 && cached_index_ < static_cast<std::int64_t>(g.size()) && value == cached_value_) {
    ++g[static_cast<std::size_t>(cached_index_)].work;
    return cached_index_;
  }
  for (std::size_t i = 0; i < g.size(); ++i)
    if (g[i].value == value) {
      cached_value_ = value;
      cached_index_ = static_cast<std::int64_t>(i);
      ++g[i].work;
      return cached_index_;
    }
  return -1;
}

bool OutsideCluster(std::int64_t entry, const ClusterContext& context) {
  return context.values != nullptr && context.values[entry] != context.current;
}

STDINDIVGROUPING::STDINDIVGROUPING(std::int64_t t, std::int64_t sample_end) : t_(t) {
  // A partly filled last block counts as a group: t = 10 and a sample end of 25 give 24 / 10 + 1 =
  // 3.
  groups = (sample_end - 1) / t + 1;
}

std::int64_t STDINDIVGROUPING::FirstEntry(std::int64_t g) {
  // NextEntry stops at this bound, so FirstEntry must be called before stepping, and one object
  // can serve only one walk at a time.
  block_end_ = (g + 1) * t_;
  return g * t_ + 1;
}

STDBLOCKGROUPING::STDBLOCKGROUPING(std::int64_t b, std::int64_t sample_end, bool by_block) : b_(b), by_block_(by_block) {
  groups = by_block ? (sample_end - 1) / b + 1 : b;
}

std::int64_t STDBLOCKGROUPING::FirstEntry(std::int64_t g) {
  if (!by_block_) return g + 1;
  block_end_ = (g + 1) * b_;
  return g * b_ + 1;
}

std::int64_t STDBLOCKGROUPING::NextEntry(std::int64_t e) {
  // Steps by position have no end test, so the caller stops at its sample end: b = 4 and group 1
  // give 2, 6, 10 and so on.
  if (!by_block_) return e + b_;
  return e < block_end_ ? e + 1 : kGroupEnd;
}

// value_groups_ is declared before search_ and so is filled before search_ takes its address. The
// values array itself is only pointed to and must stay alive.
STDRANDOMGROUPING::STDRANDOMGROUPING(const ESample& sample, const double* values)
    : values_(values), value_groups_(GroupByValue(values, sample)), search_(&value_groups_) {
  groups = static_cast<std::int64_t>(value_groups_.size());
}

std::int64_t STDRANDOMGROUPING::GroupOf(std::int64_t e) { return search_.GroupIndex(values_[e]); }

std::int64_t STDRANDOMGROUPING::FirstEntry(std::int64_t g) {
  if (g < 0 || g >= groups) return kGroupEnd;
  current_ = g;
  return value_groups_[static_cast<std::size_t>(g)].first;
}

// Requires an earlier FirstEntry, which sets the group. Only values are compared, so an entry that
// the sample excludes is returned too if it holds the group's value and lies before its last
// entry.
std::int64_t STDRANDOMGROUPING::NextEntry(std::int64_t e) {
  if (current_ < 0) return kGroupEnd;
  const ValueGroup& g = value_groups_[static_cast<std::size_t>(current_)];
  for (std::int64_t k = e + 1; k <= g.last; ++k)
    if (values_[k] == g.value) return k;
  return kGroupEnd;
}

}  // namespace quob::estimation

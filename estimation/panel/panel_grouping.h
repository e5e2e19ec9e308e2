// Panel groupings (which group an entry belongs to, a group's entries) and value groups:
// the distinct values of a series over a sample with their counts and first/last entries.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/least_squares/estimation_sample.h"

namespace quob::estimation {

inline constexpr std::int64_t kGroupEnd = 2147483647;  //!< no further entry

//! One distinct value.
struct ValueGroup {
  double value = 0.0;
  std::int64_t spare = 0;
  std::int64_t count = 0;
  std::int64_t work = 0;  //!< zeroed by users; GroupIndex counts lookups here
  std::int64_t first = 0;
  std::int64_t last = 0;
  void* work_pointer = nullptr;
};

//! The value groups of values (entry-indexed, read at the mapped entry) over the sample's
//! included entries, ascending by value. Missing values must be masked out by the caller.
std::vector<ValueGroup> GroupByValue(const double* values, const ESample& sample);

//! Counting and lookup over a value-group array.
class GROUPSEARCH {
 public:
  //! A search over an existing array (work counters zeroed, cache cleared).
  explicit GROUPSEARCH(std::vector<ValueGroup>* groups);
  //! A search with an empty array of its own.
  static GROUPSEARCH Create();
  //! Counts one more occurrence; returns how often the value was seen (0 for missing).
  std::int64_t FindValue(double value);
  //! FindValue of each non-missing value.
  void AddValues(const double* values, std::int64_t n);
  //! Index of the group holding the value (its work counter incremented); -1 when none.
  std::int64_t GroupIndex(double value);
  std::vector<ValueGroup>& Groups() { return *groups_; }
  bool Started() const { return !groups_->empty(); }

 private:
  GROUPSEARCH() = default;
  std::vector<ValueGroup> own_;
  std::vector<ValueGroup>* groups_ = &own_;
  double cached_value_ = 0.0;
  std::int64_t cached_index_ = -1;
  std::int64_t last_touched_ = -1;
  double largest_ = 0.0;
};

//! The cluster being summed: its value array (entry-indexed, may be null) and value.
struct ClusterContext {
  const double* values = nullptr;
  double current = 0.0;
};
//! True when the array is present and the entry's value is not the current cluster's.
bool OutsideCluster(std::int64_t entry, const ClusterContext& context);

//! Groups of entries of a panel layout.
class PANELGROUPING {
 public:
  virtual ~PANELGROUPING() = default;
  virtual std::int64_t GroupOf(std::int64_t entry) = 0;    //!< -1: no group
  virtual std::int64_t FirstEntry(std::int64_t group) = 0; //!< kGroupEnd: none
  virtual std::int64_t NextEntry(std::int64_t entry) = 0;  //!< kGroupEnd: none
  std::int64_t groups = 0;
};

//! No groups at all.
class STDDUMMYGROUPING final : public PANELGROUPING {
 public:
  std::int64_t GroupOf(std::int64_t) override { return -1; }
  std::int64_t FirstEntry(std::int64_t) override { return kGroupEnd; }
  std::int64_t NextEntry(std::int64_t) override { return kGroupEnd; }
};

//! Individuals of T consecutive entries.
class STDINDIVGROUPING final : public PANELGROUPING {
 public:
  STDINDIVGROUPING(std::int64_t t, std::int64_t sample_end);
  std::int64_t GroupOf(std::int64_t e) override { return (e - 1) / t_; }
  std::int64_t FirstEntry(std::int64_t g) override;
  std::int64_t NextEntry(std::int64_t e) override { return e < block_end_ ? e + 1 : kGroupEnd; }

 private:
  std::int64_t t_, block_end_ = 0;
};

//! Periods: entries T apart (the caller stops at its sample end).
class STDTIMEGROUPING final : public PANELGROUPING {
 public:
  explicit STDTIMEGROUPING(std::int64_t t) : t_(t) { groups = t; }
  std::int64_t GroupOf(std::int64_t e) override { return (e - 1) % t_; }
  std::int64_t FirstEntry(std::int64_t g) override { return g + 1; }
  std::int64_t NextEntry(std::int64_t e) override { return e + t_; }

 private:
  std::int64_t t_;
};

//! Blocks of B entries (by block) or positions within blocks.
class STDBLOCKGROUPING final : public PANELGROUPING {
 public:
  STDBLOCKGROUPING(std::int64_t b, std::int64_t sample_end, bool by_block);
  std::int64_t GroupOf(std::int64_t e) override { return by_block_ ? (e - 1) / b_ : (e - 1) % b_; }
  std::int64_t FirstEntry(std::int64_t g) override;
  std::int64_t NextEntry(std::int64_t e) override;

 private:
  std::int64_t b_, block_end_ = 0;
  bool by_block_;
};

//! Groups of equal values of a series.
class STDRANDOMGROUPING final : public PANELGROUPING {
 public:
  STDRANDOMGROUPING(const ESample& sample, const double* values);
  std::int64_t GroupOf(std::int64_t e) override;
  std::int64_t FirstEntry(std::int64_t g) override;
  std::int64_t NextEntry(std::int64_t e) override;

 private:
  const double* values_;
  std::vector<ValueGroup> value_groups_;
  GROUPSEARCH search_;
  std::int64_t current_ = -1;
};

}  // namespace quob::estimation

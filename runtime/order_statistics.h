// Order statistics over pointers to values: fractiles, sorted samples, ranks, shares, row orders.
#pragma once
#include <cstdint>

namespace quob::runtime {

//! Entries first..last of a series, with optional inclusion flags and data positions by entry.
struct EntryRange {
  std::int64_t first = 0;
  std::int64_t last = -1;
  const std::int16_t* include = nullptr;     //!< indexed by entry; 0 excludes; null includes all
  const std::int64_t* positions = nullptr;   //!< indexed by entry; null: the entry is the position
};

//! The q-fractile of n values whose pointers are sorted ascending; missing when n < 1.
double Fractile(const double* const* sorted, std::int64_t n, double q);
//! The q-fractile of the included entries, by selection; work holds one pointer per entry (or null).
double SampleFractile(const double* data, const double** work, const EntryRange& range, double q);
//! Moves pointers to values at most x to the front and returns their count.
std::int64_t PartitionPointers(const double** v, std::int64_t n, double x);
//! Pointers for the range: included valid values sorted, then included missing values, then excluded.
const double** SortSamplePointers(const double* data, const EntryRange& range, bool ascending,
                                  std::int64_t* included, std::int64_t* valid);
//! Ranks of sorted values (ties share their average position), written at each value's own position.
void RankWithTies(const double* const* sorted, double* out, const double* base, std::int64_t count,
                  std::int64_t valid);
//! Running sums of the weights at the sorted values' positions, divided by the total.
void CumulativeShares(const double* const* sorted, const double* base, const double* weights, double* out,
                      std::int64_t count);
//! Row indices (0-based) ordered by key columns (1-based, negative for descending).
std::int64_t* SortIndicesByKeys(const double* values, std::int64_t rows, std::int64_t columns, int key_count,
                                const int* keys);
//! Zeroed doubles indexed by entries first..last.
double* NewZeroedRange(std::int64_t first, std::int64_t last);

}  // namespace quob::runtime

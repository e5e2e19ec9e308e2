// Row sources: the design row of an entry, with skip tests, entry mapping, element
// getters and row transforms.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "estimation/least_squares/estimation_sample.h"
#include "runtime/missing_value.h"

namespace quob::estimation {

using SkipTest = bool (*)(std::int64_t entry, const void* data);
using ElementGetter = double (*)(std::int64_t entry, std::int64_t i, const void* element_data, const void* extra);
using RowTransform = void (*)(std::int64_t entry, double* row, std::int64_t n, const void* data);
using EntryMapper = std::int64_t (*)(std::int64_t entry, const void* data);

//! Where an estimator reads its design rows.
struct RowSource {
  std::int64_t n = 0;
  const void* element_data = nullptr;
  SkipTest skip = nullptr;
  const void* skip_data = nullptr;
  ElementGetter getter = nullptr;
  const void* getter_extra = nullptr;
  RowTransform transform = nullptr;
  const void* transform_data = nullptr;
  EntryMapper map = nullptr;
  const void* map_data = nullptr;
  SkipTest mapped_skip = nullptr;
  const void* mapped_skip_data = nullptr;

  //! Fills row for entry t; false when the entry is not usable.
  static bool FetchRow(const RowSource& source, std::int64_t t, double* row);
  //! Up to capacity rows of n values from entry t on (rows the sample includes and the
  //! source accepts), gathered column by column: value i of row r at block[i * capacity + r],
  //! the row's entry at entries[r]. t moves past the last entry looked at; row is scratch
  //! for FetchRow (source.n values). Returns the number of rows.
  static std::int64_t FetchRows(const RowSource& source, const ESample& sample, std::int64_t n, std::int64_t& t,
                                std::int64_t capacity, double* block, std::int64_t* entries, double* row);
  //! As FetchRows, with columns[i] pointing at value i of the rows: straight into the
  //! series' storage where a plain column's rows are consecutive stored entries (no copy),
  //! else at block + i * capacity.
  static std::int64_t FetchColumns(const RowSource& source, const ESample& sample, std::int64_t n, std::int64_t& t,
                                   std::int64_t capacity, double* block, std::int64_t* entries, double* row,
                                   const double** columns);
};

//! A data column read at entry t: the value at t - lag; no values = the constant 1.
struct ColumnReader {
  const double* values = nullptr;  //!< values[k - first] for first <= k <= last
  std::int64_t first = 0;
  std::int64_t last = -1;
  std::int64_t lag = 0;
  bool constant = true;

  double At(std::int64_t t) const {
    if (constant) return 1.0;
    const std::int64_t k = t - lag;
    return k >= first && k <= last ? values[k - first] : runtime::MissingValue();
  }
  //! The column of a pair (the series' stored entries).
  static ColumnReader OfPair(const Pair& pair);
  //! A column over an entry-indexed array defined on first..last.
  static ColumnReader OfArray(const double* entry_indexed, std::int64_t first, std::int64_t last, std::int64_t lag);
};

//! Element i = the i-th ColumnReader of element_data at the entry.
double RowElementDefault(std::int64_t entry, std::int64_t i, const void* element_data, const void* extra);
//! Skip when the ESample's mask excludes the entry (data = the ESample).
bool MaskSkip(std::int64_t entry, const void* data);
//! The ESample's entry map at the entry (data = the ESample).
std::int64_t MapRowEntry(std::int64_t entry, const void* data);

//! A row source over columns it owns, with the sample's mask and map installed.
struct ColumnRows {
  std::vector<ColumnReader> columns;
  RowSource source;

  //! Columns of the pairs; the mask and map tests of the sample when it has them.
  static void Build(ColumnRows& rows, std::span<const Pair> pairs, const ESample* sample);
  //! Columns given directly.
  static void BuildFromColumns(ColumnRows& rows, std::vector<ColumnReader> columns, const ESample* sample);
};

}  // namespace quob::estimation

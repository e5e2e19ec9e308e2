// Row fetching and the standard members of row sources.
#include "estimation/least_squares/row_source.h"

#include <algorithm>

#include "language/equation.h"
#include "runtime/missing_value.h"

namespace quob::estimation {

// Turns entry numbers into design rows, singly (FetchRow) or in blocks (FetchRows, FetchColumns).
// In each path the skip test sees the sample entry, the map then gives the data entry, and the
// mapped skip test sees that data entry before a column value is read. Plain columns, meaning
// RowElementDefault without a transform, are gathered a column at a time through ColumnReader;
// other sources go through FetchRow. ColumnRows builds such a plain source from pairs or ready
// columns and reaches the sample's mask and map through pointers.
bool RowSource::FetchRow(const RowSource& source, std::int64_t t, double* row) {
  if (source.skip != nullptr && source.skip(t, source.skip_data)) return false;
  const std::int64_t k = source.map != nullptr ? source.map(t, source.map_data) : t;
  if (source.mapped_skip != nullptr && source.mapped_skip(k, source.mapped_skip_data)) return false;
  // Without a getter the row keeps what the caller left in it, and a transform may fill it.
  if (source.getter != nullptr)
    for (std::int64_t i = 0; i < source.n; ++i) row[i] = source.getter(k, i, source.element_data, source.getter_extra);
  // The transform gets the mapped entry k, not t, and runs after the getter so that it can rework
  // the fetched values.
  if (source.transform != nullptr) source.transform(k, row, source.n, source.transform_data);
  return true;
}

namespace {

// Values of column c at the data entries of the rows into out.
void GatherColumn(const ColumnReader& c, const RowSource& source, const std::int64_t* entries, std::int64_t rows,
                  double* out) {
  if (c.constant) {
    for (std::int64_t r = 0; r < rows; ++r) out[r] = 1.0;
    return;
  }
  // Rows of consecutive entries inside the column's storage are one run of its values.
  if (source.map == nullptr && rows > 0 && entries[rows - 1] - entries[0] == rows - 1) {
    const std::int64_t k0 = entries[0] - c.lag;
    if (k0 >= c.first && k0 + rows - 1 <= c.last) {
      // With lag 1, entries 5..8 and first 1, k0 is 4 and the run copied is values[3] to
      // values[6].
      std::copy_n(c.values + (k0 - c.first), rows, out);
      return;
    }
  }
  for (std::int64_t r = 0; r < rows; ++r) {
    // The map comes before the lag, so a lag counts data entries, not sample entries.
    const std::int64_t k = (source.map != nullptr ? source.map(entries[r], source.map_data) : entries[r]) - c.lag;
    out[r] = k >= c.first && k <= c.last ? c.values[k - c.first] : runtime::MissingValue();
  }
}

}  // namespace

std::int64_t RowSource::FetchRows(const RowSource& source, const ESample& sample, std::int64_t n, std::int64_t& t,
                                  std::int64_t capacity, double* block, std::int64_t* entries, double* row) {
  // Plain columns are read in place, a column at a time; any other source goes through FetchRow.
  const bool columns = source.getter == RowElementDefault && source.transform == nullptr && source.n == n;
  std::int64_t rows = 0;
  // A full block leaves t just after its last row, so the next call goes on from there. With a
  // positive capacity, a result of 0 means the sample is used up.
  for (; t <= sample.end && rows < capacity; ++t) {
    if (!sample.Included(t)) continue;
    if (columns) {
      if (source.skip != nullptr && source.skip(t, source.skip_data)) continue;
      if (source.mapped_skip != nullptr) {
        const std::int64_t k = source.map != nullptr ? source.map(t, source.map_data) : t;
        if (source.mapped_skip(k, source.mapped_skip_data)) continue;
      }
    } else {
      if (!FetchRow(source, t, row)) continue;
      // Columns lie capacity apart even when fewer rows are found, so the layout does not depend
      // on the row count.
      for (std::int64_t i = 0; i < n; ++i) block[i * capacity + rows] = row[i];
    }
    // The unmapped entry is kept, because GatherColumn applies the map itself.
    entries[rows++] = t;
  }
  if (columns) {
    const auto* readers = static_cast<const ColumnReader*>(source.element_data);
    for (std::int64_t i = 0; i < n; ++i) GatherColumn(readers[i], source, entries, rows, block + i * capacity);
  }
  return rows;
}

// Handles sources that are plain and unmapped itself and leaves the rest to FetchRows. Each column
// is decided separately, so one call can return some pointers into series storage and others into
// block. Callers must read through columns[i], since block is left unfilled for columns used in
// place.
std::int64_t RowSource::FetchColumns(const RowSource& source, const ESample& sample, std::int64_t n, std::int64_t& t,
                                     std::int64_t capacity, double* block, std::int64_t* entries, double* row,
                                     const double** columns) {
  const bool plain = source.getter == RowElementDefault && source.transform == nullptr && source.n == n &&
                     source.map == nullptr;
  if (!plain) {
    const std::int64_t rows = FetchRows(source, sample, n, t, capacity, block, entries, row);
    for (std::int64_t i = 0; i < n; ++i) columns[i] = block + i * capacity;
    return rows;
  }
  std::int64_t rows = 0;
  for (; t <= sample.end && rows < capacity; ++t) {
    if (!sample.Included(t)) continue;
    if (source.skip != nullptr && source.skip(t, source.skip_data)) continue;
    if (source.mapped_skip != nullptr && source.mapped_skip(t, source.mapped_skip_data)) continue;
    entries[rows++] = t;
  }
  // Accepted entries rise strictly, so a last minus first of rows - 1 proves that there are no
  // gaps.
  const bool consecutive = rows > 0 && entries[rows - 1] - entries[0] == rows - 1;
  const auto* readers = static_cast<const ColumnReader*>(source.element_data);
  for (std::int64_t i = 0; i < n; ++i) {
    const ColumnReader& c = readers[i];
    const std::int64_t k0 = rows > 0 ? entries[0] - c.lag : 0;
    if (consecutive && !c.constant && k0 >= c.first && k0 + rows - 1 <= c.last) {
      // This pointer is good only while the series keeps its storage where it is.
      columns[i] = c.values + (k0 - c.first);
      continue;
    }
    GatherColumn(c, source, entries, rows, block + i * capacity);
    columns[i] = block + i * capacity;
  }
  return rows;
}

// A null or constant series gives the default reader, which yields 1 everywhere. A series without
// storage is not constant: its range stays 0..-1, so every read gives the missing value.
ColumnReader ColumnReader::OfPair(const Pair& pair) {
  ColumnReader c;
  if (pair.series == nullptr || language::IsConstantSeries(pair.series)) return c;
  c.constant = false;
  c.lag = pair.lag;
  if (!pair.series->HasStorage()) return c;
  c.first = pair.series->StorageFirst();
  c.last = pair.series->StorageLast();
  c.values = static_cast<const double*>(language::SERIES::EntryAddress(pair.series, c.first));
  // Emptying the range keeps At from reading through the null pointer.
  if (c.values == nullptr) c.last = c.first - 1;
  return c;
}

ColumnReader ColumnReader::OfArray(const double* entry_indexed, std::int64_t first, std::int64_t last,
                                   std::int64_t lag) {
  ColumnReader c;
  c.constant = entry_indexed == nullptr;
  // The array is indexed by entry, so its element first becomes values[0]. A null array gives the
  // constant 1.
  c.values = entry_indexed != nullptr ? entry_indexed + first : nullptr;
  c.first = first;
  c.last = last;
  c.lag = lag;
  return c;
}

double RowElementDefault(std::int64_t entry, std::int64_t i, const void* element_data, const void*) {
  return static_cast<const ColumnReader*>(element_data)[i].At(entry);
}

// Without a mask nothing is skipped here, not even entries outside the sample's range; the
// caller's loop has to keep to that range.
bool MaskSkip(std::int64_t entry, const void* data) {
  const auto* s = static_cast<const ESample*>(data);
  return s->mask != nullptr && !s->Included(entry);
}

std::int64_t MapRowEntry(std::int64_t entry, const void* data) {
  return static_cast<const ESample*>(data)->Mapped(entry);
}

void ColumnRows::Build(ColumnRows& rows, std::span<const Pair> pairs, const ESample* sample) {
  std::vector<ColumnReader> columns;
  columns.reserve(pairs.size());
  for (const Pair& p : pairs) columns.push_back(ColumnReader::OfPair(p));
  BuildFromColumns(rows, std::move(columns), sample);
}

// The source points into rows.columns and at the sample. The columns must not be resized
// afterwards, the sample must outlive the rows, and a copied ColumnRows would still point at the
// first one's columns.
void ColumnRows::BuildFromColumns(ColumnRows& rows, std::vector<ColumnReader> columns, const ESample* sample) {
  rows.columns = std::move(columns);
  rows.source = RowSource{};
  rows.source.n = static_cast<std::int64_t>(rows.columns.size());
  rows.source.element_data = rows.columns.data();
  rows.source.getter = RowElementDefault;
  if (sample != nullptr && sample->mask != nullptr) {
    rows.source.skip = MaskSkip;
    rows.source.skip_data = sample;
  }
  if (sample != nullptr && sample->entry_map != nullptr) {
    rows.source.map = MapRowEntry;
    rows.source.map_data = sample;
  }
}

}  // namespace quob::estimation

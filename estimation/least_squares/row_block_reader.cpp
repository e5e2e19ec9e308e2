// Block reading of a row source's rows.
#include "estimation/least_squares/row_block_reader.h"

namespace quob::estimation {

// Reads a source's accepted rows in blocks of up to 128 and hands them out singly through Next,
// which calls Refill once the block is used up. The constructor decides whether the source is
// plain columns; those are filled a column at a time, other sources row by row through FetchRow.
// The source is held by reference, so it must outlive the reader.
RowBlockReader::RowBlockReader(const RowSource& source, std::int64_t first, std::int64_t last)
    : source_(source),
      n_(source.n),
      next_(first),
      last_(last),
      columns_(source.getter == RowElementDefault && source.transform == nullptr),
      values_(static_cast<std::size_t>(source.n > 0 ? source.n * kBlockRows : 1)) {}

bool RowBlockReader::Refill() {
  count_ = at_ = 0;
  if (!columns_) {
    for (; next_ <= last_ && count_ < kBlockRows; ++next_)
      if (RowSource::FetchRow(source_, next_, values_.data() + count_ * n_)) entries_[count_++] = next_;
    return count_ > 0;
  }
  // The skip tests of FetchRow, then each column over the block's mapped entries.
  for (; next_ <= last_ && count_ < kBlockRows; ++next_) {
    // Skipped entries take no slot, so one block can span many more than 128 entries.
    if (source_.skip != nullptr && source_.skip(next_, source_.skip_data)) continue;
    const std::int64_t k = source_.map != nullptr ? source_.map(next_, source_.map_data) : next_;
    if (source_.mapped_skip != nullptr && source_.mapped_skip(k, source_.mapped_skip_data)) continue;
    // Next reports the unmapped entry; the mapped one only serves to find the values.
    entries_[count_] = next_;
    mapped_[count_++] = k;
  }
  // Rows of consecutive entries read each column's stored run without a test per value.
  const bool consecutive = count_ > 0 && mapped_[count_ - 1] - mapped_[0] == count_ - 1;
  const auto* readers = static_cast<const ColumnReader*>(source_.element_data);
  for (std::int64_t i = 0; i < n_; ++i) {
    const ColumnReader& c = readers[i];
    double* out = values_.data() + i;
    const std::int64_t k0 = consecutive ? mapped_[0] - c.lag : 0;
    if (c.constant) {
      for (std::int64_t r = 0; r < count_; ++r) out[r * n_] = 1.0;
    } else if (consecutive && k0 >= c.first && k0 + count_ - 1 <= c.last) {
      const double* from = c.values + (k0 - c.first);
      for (std::int64_t r = 0; r < count_; ++r) out[r * n_] = from[r];
    } else {
      // At checks each entry, so rows outside the stored range get the missing value.
      for (std::int64_t r = 0; r < count_; ++r) out[r * n_] = c.At(mapped_[r]);
    }
  }
  return count_ > 0;
}

}  // namespace quob::estimation

// The rows of a row source read a block of entries at a time, handed out one by one.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/least_squares/row_source.h"

namespace quob::estimation {

//! The rows RowSource::FetchRow accepts over first..last, in entry order. Plain columns
//! are read a column at a time over a block of entries, without a call per element; any
//! other source goes through FetchRow. Each row holds the values FetchRow gives.
class RowBlockReader {
 public:
  static constexpr std::int64_t kBlockRows = 128;

  RowBlockReader(const RowSource& source, std::int64_t first, std::int64_t last);
  //! The next usable row into row (source.n values) and its entry into t; false at the end.
  bool Next(std::int64_t& t, double* row) {
    if (at_ == count_ && !Refill()) return false;
    const double* from = values_.data() + at_ * n_;
    for (std::int64_t i = 0; i < n_; ++i) row[i] = from[i];
    t = entries_[at_++];
    return true;
  }

 private:
  bool Refill();

  const RowSource& source_;
  std::int64_t n_;
  std::int64_t next_;  //!< the first entry not yet looked at
  std::int64_t last_;
  bool columns_;       //!< plain columns read in place
  std::int64_t count_ = 0, at_ = 0;
  std::vector<double> values_;  //!< row r at values_[r * n_]
  std::int64_t entries_[kBlockRows] = {};
  std::int64_t mapped_[kBlockRows] = {};
};

}  // namespace quob::estimation

// An entry range cut into pieces whose sums are made on several threads.
#pragma once
#include <cstdint>

#include "estimation/least_squares/row_source.h"

namespace quob::estimation {

//! Pieces of consecutive entries first..last. The cut depends on the range alone, so partial
//! sums made a piece at a time and added in piece order give the same figures whatever the
//! number of threads; a range shorter than two pieces' worth is one piece, summed as one pass.
struct RowPieces {
  static constexpr std::int64_t kLeastEntries = 16384;  //!< entries of a piece, at least
  static constexpr std::int64_t kMostPieces = 32;

  std::int64_t first = 0;
  std::int64_t last = -1;
  std::int64_t count = 1;  //!< pieces
  std::int64_t length = 0;  //!< entries of every piece but the last

  //! The pieces of first..last; one piece when parallel is false.
  static RowPieces Of(std::int64_t first, std::int64_t last, bool parallel = true);
  std::int64_t First(std::int64_t piece) const { return first + piece * length; }
  std::int64_t Last(std::int64_t piece) const { return piece + 1 == count ? last : First(piece + 1) - 1; }
  //! Threads worth starting for the pieces (1 for one piece).
  unsigned Members() const;
};

//! True when the rows of the source may be read by several threads at once: plain columns
//! whose only tests are the sample's mask and map, which read memory and change nothing.
bool ReadableInParallel(const RowSource& source);

}  // namespace quob::estimation

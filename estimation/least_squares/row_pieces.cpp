// The cut of an entry range into pieces, and which row sources threads may share.
#include "estimation/least_squares/row_pieces.h"

#include <algorithm>

#include "numerics/kernel_team.h"

namespace quob::estimation {

// Splits an entry range into pieces and tells which sources threads may read together. Of fixes
// the cut, and Members then turns the piece count into a number of threads.
RowPieces RowPieces::Of(std::int64_t first, std::int64_t last, bool parallel) {
  RowPieces p;
  p.first = first;
  p.last = last;
  const std::int64_t entries = std::max<std::int64_t>(last - first + 1, 0);
  // An empty range still gives one piece, whose Last lies below its First.
  p.length = std::max<std::int64_t>(entries, 1);
  if (!parallel || entries < 2 * kLeastEntries) return p;
  p.count = std::min(kMostPieces, entries / kLeastEntries);
  // Rounding up leaves the shortfall to the last piece: 100000 entries make 6 pieces of 16667, the
  // last with 16665.
  p.length = (entries + p.count - 1) / p.count;
  p.count = (entries + p.length - 1) / p.length;
  return p;
}

unsigned RowPieces::Members() const {
  if (count <= 1) return 1;
  return std::min<unsigned>(static_cast<unsigned>(count),
                            numerics::KernelTeam::MembersFor(static_cast<double>(count), 1.0));
}

bool ReadableInParallel(const RowSource& source) {
  return source.getter == RowElementDefault && source.transform == nullptr &&
         (source.skip == nullptr || source.skip == MaskSkip) && (source.map == nullptr || source.map == MapRowEntry) &&
         source.mapped_skip == nullptr;
}

}  // namespace quob::estimation

// The forward differences of every parameter, each block of entries evaluated at all the
// perturbed points while its data are in the cache.
#include "estimation/optimise/forward_difference_pass.h"

#include <algorithm>
#include <vector>

#include "runtime/missing_value.h"

namespace quob::estimation {

// Turns per-entry values at perturbed points into difference columns, a gradient and optional sums
// of squares. For a block of entries it visits the parameters in turn, then moves to the next
// block, and the running sums resume where the previous block left them. The result therefore adds
// entries in order whatever the block size.
bool ForwardDifferencePass(const ForwardDifferences& d, PointBlockValues values, void* context) {
  const std::int64_t length = d.last - d.first + 1;
  std::fill_n(d.gradient, d.n, 0.0);
  if (d.squares != nullptr) std::fill_n(d.squares, d.n, 0.0);
  std::vector<double> block(static_cast<std::size_t>(std::max(d.block_entries, 1)));
  bool incomplete = false;
  for (std::int64_t from = 0; from < length; from += d.block_entries) {
    const int count = static_cast<int>(std::min<std::int64_t>(length - from, d.block_entries));
    for (std::int64_t i = 0; i < d.n; ++i) {
      values(i, d.first + from, count, block.data(), context);
      const double h = d.steps[i];
      double* column = d.derivatives + i * length + from;
      double gi = d.gradient[i], sq = d.squares != nullptr ? d.squares[i] : 0.0;
      for (int k = 0; k < count; ++k) {
        column[k] = runtime::MissingValue();
        if (d.mask != nullptr && d.mask[from + k] == 0) continue;
        // With base 2, moved value 2.5 and h 0.1 the difference is 5; at weight 2 it takes 10 from
        // the gradient and adds 50 to the squares.
        const double v = (block[static_cast<std::size_t>(k)] - d.base[from + k]) / h;
        if (!runtime::IsValidValue(v)) {
          incomplete = true;
          continue;
        }
        // Weights use the absolute entry number, whereas base and mask count from first.
        const double w = d.weights != nullptr ? d.weights[d.first + from + k] : 1.0;
        gi -= w * v;
        column[k] = v;
        sq += w * v * v;
      }
      d.gradient[i] = gi;
      if (d.squares != nullptr) d.squares[i] = sq;
    }
  }
  return incomplete;
}

}  // namespace quob::estimation

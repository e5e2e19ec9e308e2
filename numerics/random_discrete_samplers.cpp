// Random integers (with replacement or distinct, by a partial shuffle) and weighted branches.
#include <cmath>
#include <utility>

#include "numerics/random_generator.h"
#include "numerics/random_samplers.h"
#include "numerics/vector_kernels.h"
#include "runtime/memory_manager.h"

namespace quob::numerics {

void RandomIntegers(std::int64_t* out, std::int64_t n, std::int64_t lo, std::int64_t hi, int mode) {
  const std::int64_t r = hi - lo + 1;
  if (mode == 1) {
    for (std::int64_t j = 0; j < n; ++j) {
      out[j] = lo + static_cast<std::int64_t>(UniformRandom() * static_cast<double>(r));
    }
    return;
  }
  std::int64_t* work =
      n == r ? out
             : static_cast<std::int64_t*>(runtime::MemAllocTempCurrent(static_cast<std::size_t>(r), sizeof(std::int64_t)));
  for (std::int64_t j = 0; j < r; ++j) work[j] = lo + j;
  for (std::int64_t j = 0; j < n; ++j) {
    const auto pick = j + static_cast<std::int64_t>(UniformRandom() * static_cast<double>(r - j));
    std::swap(work[j], work[pick]);
  }
  if (work != out) {
    for (std::int64_t j = 0; j < n; ++j) out[j] = work[j];
  }
}

std::int64_t RandomBranch(const double* w, std::int64_t n) {
  double x = UniformRandom() * VectorSum(w, n);
  for (std::int64_t i = 0; i < n; ++i) {
    x -= w[i];
    if (x < 0) return i + 1;
  }
  return n;
}

}  // namespace quob::numerics

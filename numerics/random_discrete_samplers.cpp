// Random integers (with replacement or distinct, by a partial shuffle) and weighted branches.
#include <cmath>
#include <cstdint>
#include <utility>

#include "numerics/random_generator.h"
#include "numerics/random_samplers.h"
#include "numerics/vector_kernels.h"
#include "runtime/memory/memory_manager.h"

namespace quob::numerics {

namespace {

constexpr double kTwoTo64 = 18446744073709551616.0;

// trunc(u·count), kept below count; a count of 0 stands for all 2^64 values.
std::uint64_t UniformIndex(std::uint64_t count) {
  const double scaled = UniformRandom() * (count == 0 ? kTwoTo64 : static_cast<double>(count));
  const std::uint64_t last = count - 1;  // wraps to 2^64 − 1 for count 0
  if (!(scaled < kTwoTo64)) return last;
  const auto index = static_cast<std::uint64_t>(scaled);
  return count != 0 && index >= count ? last : index;
}

// The partial shuffle of lo … hi over r positions that touches only the positions it swaps:
// an open-addressing table maps each swapped position to the value it now holds, so the
// work is proportional to n, not r, and the draws equal those of the full work array.
class SparseShuffle {
 public:
  SparseShuffle(std::int64_t n, std::int64_t lo) : lo_(lo) {
    while (capacity_ < 2 * static_cast<std::uint64_t>(n) + 2) capacity_ <<= 1;
    keys_ = static_cast<std::int64_t*>(runtime::MemAllocTempCurrent(capacity_, sizeof(std::int64_t)));
    values_ = static_cast<std::int64_t*>(runtime::MemAllocTempCurrent(capacity_, sizeof(std::int64_t)));
    for (std::uint64_t k = 0; k < capacity_; ++k) keys_[k] = -1;
  }
  std::int64_t& At(std::int64_t position) {
    std::uint64_t k = (static_cast<std::uint64_t>(position) * 0x9E3779B97F4A7C15ull) & (capacity_ - 1);
    while (keys_[k] != -1 && keys_[k] != position) k = (k + 1) & (capacity_ - 1);
    if (keys_[k] == -1) {
      keys_[k] = position;
      values_[k] = static_cast<std::int64_t>(static_cast<std::uint64_t>(lo_) + static_cast<std::uint64_t>(position));
    }
    return values_[k];
  }

 private:
  std::int64_t lo_;
  std::uint64_t capacity_ = 16;
  std::int64_t* keys_ = nullptr;
  std::int64_t* values_ = nullptr;
};

// Ranges up to this many values, or a few times n, are shuffled in a full work array.
constexpr std::int64_t kDenseRange = 1 << 16;

}  // namespace

void RandomIntegers(std::int64_t* out, std::int64_t n, std::int64_t lo, std::int64_t hi, int mode) {
  if (n <= 0 || hi < lo) return;  // callers reject an empty range
  // hi − lo + 1 in unsigned arithmetic: the whole INTEGER range has 2^64 values (count 0).
  const std::uint64_t count = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) + 1;
  if (mode == 1) {
    for (std::int64_t j = 0; j < n; ++j) {
      out[j] = static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + UniformIndex(count));
    }
    return;
  }
  const std::int64_t r = hi - lo + 1;  // callers ask for n ≤ r distinct values, so r fits
  if (r > kDenseRange && r / 4 > n) {
    SparseShuffle work(n, lo);
    for (std::int64_t j = 0; j < n; ++j) {
      const auto pick = j + static_cast<std::int64_t>(UniformRandom() * static_cast<double>(r - j));
      std::int64_t& picked = work.At(pick);
      const std::int64_t value = picked;
      picked = work.At(j);
      out[j] = value;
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

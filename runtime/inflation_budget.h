// The bytes the entries of one archive may inflate to, all of them together.
#pragma once
#include <cstdint>

namespace quob::runtime {

//! Each entry's declared size is taken from the budget before the entry is read, so that an
//! archive of many large entries is refused as one of a single too large entry is.
class InflationBudget {
 public:
  explicit InflationBudget(std::uint64_t total) : left_(total) {}
  //! True (and the bytes taken) when they fit in what is left.
  bool Take(std::uint64_t bytes) {
    if (bytes > left_) return false;
    left_ -= bytes;
    return true;
  }
  void Reset(std::uint64_t total) { left_ = total; }

 private:
  std::uint64_t left_;
};

}  // namespace quob::runtime

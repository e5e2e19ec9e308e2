// The missing value and the test for it.
#pragma once
#include <bit>
#include <cstdint>

namespace quob::runtime {

//! Bit pattern written for a missing value (prints as "NA").
inline constexpr std::uint64_t kMissingBits = 0xFFF8000000000000ull;

//! The missing value.
inline double MissingValue() { return std::bit_cast<double>(kMissingBits); }

//! False for a missing value: a double whose upper 16 bits are 0x7FF0, 0x7FF8,
//! 0xFFF0, 0xFFF4 or 0xFFF8 (both infinities included); true otherwise.
inline bool IsValidValue(double x) {
  const auto top = static_cast<std::uint16_t>(std::bit_cast<std::uint64_t>(x) >> 48);
  return !(top == 0x7FF0 || top == 0x7FF8 || top == 0xFFF0 || top == 0xFFF4 || top == 0xFFF8);
}

//! Integer parameter not given, and an empty range.
inline constexpr int kIntNotGiven = -32766;
inline constexpr int kIntEmptyRange = -32765;

}  // namespace quob::runtime

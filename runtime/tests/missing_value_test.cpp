// The missing-value test looks at the upper 16 bits only.
#include "runtime/missing_value.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace quob::runtime {
namespace {

double FromTop(std::uint16_t top) { return std::bit_cast<double>(std::uint64_t{top} << 48); }

TEST(MissingValue, UpperBitsDecide) {
  EXPECT_FALSE(IsValidValue(MissingValue()));
  for (std::uint16_t top : {0x7FF0, 0xFFF0, 0x7FF8, 0xFFF4, 0xFFF8}) {
    EXPECT_FALSE(IsValidValue(FromTop(top))) << std::hex << top;
  }
  EXPECT_TRUE(IsValidValue(FromTop(0x7FF4)));
  EXPECT_TRUE(IsValidValue(0.0));
  EXPECT_TRUE(IsValidValue(-0.0));
}

}  // namespace
}  // namespace quob::runtime

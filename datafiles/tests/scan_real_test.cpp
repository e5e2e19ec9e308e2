// Numbers read from data files round exactly as the C library's strtod rounds them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "datafiles/table_reader.h"
#include "runtime/missing_value.h"

namespace quob::datafiles {
namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ScanRealRounding, EveryAcceptedFormRoundsAsStrtod) {
  const char* const forms[] = {
      "5.",  "-5.", ".5", "-.5", "+.5", "+7", "-0", "0", "00012", "1E5", "1e+5", "1e-5",
      "0.1000000000000000055511151231257827",  // just above the halfway point
      "123456789012345678901234567890", "2.2250738585072011e-308", "1e-310", "4.9e-324",
      "2e-324", "1e-400", "1.7976931348623157e308", "1.7976931348623158e308", "9007199254740993",
  };
  for (const char* text : forms) {
    double v = -1;
    ASSERT_EQ(ScanReal(text, &v), std::strlen(text)) << text;
    EXPECT_TRUE(SameBits(v, std::strtod(text, nullptr))) << text;
  }
  for (const char* text : {"1.7976931348623159e308", "-1e999"}) {
    double v = 0;
    ScanReal(text, &v);
    EXPECT_FALSE(runtime::IsValidValue(v)) << text;
  }
}

TEST(ScanRealRounding, RandomDoublesAtEveryPrecisionRoundAsStrtod) {
  std::mt19937_64 rng(5);
  char text[64];
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = rng();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    if (!runtime::IsValidValue(x) || x != x) continue;
    std::snprintf(text, sizeof text, "%.*g", 1 + static_cast<int>(rng() % 19), x);
    double v = 0;
    ASSERT_GT(ScanReal(text, &v), 0u) << text;
    ASSERT_TRUE(SameBits(v, std::strtod(text, nullptr))) << text;
  }
}

}  // namespace
}  // namespace quob::datafiles

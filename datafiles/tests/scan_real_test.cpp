// Numbers read from data files round exactly as the C library's strtod rounds them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <utility>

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

// The cell tokenizer's own conversion of plain numbers (one product or quotient when the
// digits and the power of ten are exact doubles) rounds as strtod too, at the edges of that
// path: 15 and 16 digits, powers 22 and 23, leading and trailing zeros.
TEST(ScanRealRounding, PlainNumbersRoundAsStrtod) {
  const char* const forms[] = {
      "123456789012345",  "1234567890123456", "9007199254740993", "0.000000000000000000000123",
      "1e22",             "1e23",             "123456789012345e22", "123456789012345e-22",
      "1.5e-23",          "-0",               "-0.0",             "+0.5e1",
      "2147483647",       "-2147483648",      "2147483648",       "0.1",
      "100000000000000000000000", "4.35e-7", "1.7976931348623157e308", "5e-324",
  };
  for (const char* text : forms) {
    double v = -1;
    ASSERT_NE(PlainNumber(text, std::strlen(text), v), 0) << text;
    EXPECT_TRUE(SameBits(v, std::strtod(text, nullptr))) << text;
  }
  std::mt19937_64 rng(11);
  char text[64];
  for (int i = 0; i < 100000; ++i) {
    const double x = std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 120)) *
                     (rng() % 2 ? 1 : -1);
    const int digits = 1 + static_cast<int>(rng() % 17);
    const int form = static_cast<int>(rng() % 3);
    std::snprintf(text, sizeof text, form == 0 ? "%.*g" : form == 1 ? "%.*e" : "%.*f", digits, x);
    double v = 0;
    ASSERT_NE(PlainNumber(text, std::strlen(text), v), 0) << text;
    ASSERT_TRUE(SameBits(v, std::strtod(text, nullptr))) << text;
  }
}

// Texts and the doubles Python's float() reads them as, kept as a fixture (make_decimal_texts.py):
// halfway points between doubles and either side of them, 1 to 20 digits at every power, the
// edges of the integers, the subnormals and the largest doubles. Both scanners round to the
// same bits; a value beyond the doubles is missing.
TEST(ScanRealRounding, NumbersReadAsPythonReadsThem) {
  std::ifstream in(QUOB_SOURCE_DIR "/datafiles/tests/fixtures/decimal_texts.txt");
  ASSERT_TRUE(in) << "fixture missing";
  std::string text, bits;
  int count = 0;
  while (in >> text >> bits) {
    ++count;
    double plain = 0, scanned = 0;
    ASSERT_NE(PlainNumber(text.c_str(), text.size(), plain), 0) << text;
    ASSERT_EQ(ScanReal(text.c_str(), &scanned), text.size()) << text;
    if (bits == "out") {
      EXPECT_FALSE(runtime::IsValidValue(plain)) << text;
      EXPECT_FALSE(runtime::IsValidValue(scanned)) << text;
      continue;
    }
    const double want = std::bit_cast<double>(static_cast<std::uint64_t>(std::stoull(bits, nullptr, 16)));
    EXPECT_TRUE(SameBits(plain, want)) << text;
    EXPECT_TRUE(SameBits(scanned, want)) << text;
  }
  EXPECT_GT(count, 700);
}

// A text is a plain number only as a whole: what the scanner takes in part, or not at all,
// is left to the patterns (kind 0); digits alone are integers while they fit in 32 bits.
TEST(ScanRealRounding, PlainNumberKinds) {
  const std::pair<const char*, int> cases[] = {
      {"12", kCellInteger},         {"-2147483648", kCellInteger}, {"2147483648", kCellReal},
      {"0000000000002147483647", kCellInteger}, {"-0", kCellInteger}, {"5.", kCellReal},
      {".5", kCellReal},            {"1e5", kCellReal},           {"+", 0},
      {"-", 0},                     {".", 0},                     {"1e", 0},
      {"1e+", 0},                   {"1.2.3", 0},                 {"1d5", 0},
      {"12345678a", 0},             {"1234567890123456789x", 0}, {"+-1", 0},
      {"1e5x", 0},                  {".e5", 0},
  };
  for (const auto& [text, kind] : cases) {
    double v = 0;
    EXPECT_EQ(PlainNumber(text, std::strlen(text), v), kind) << text;
  }
}

}  // namespace
}  // namespace quob::datafiles

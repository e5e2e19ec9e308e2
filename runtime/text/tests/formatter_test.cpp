// The formatter: conversions, columns, centring, missing values, nested formats, the
// caller's buffer size and output lines handed to units.
#include "runtime/text/formatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/errors/error_report.h"
#include "runtime/units/memory_device.h"
#include "runtime/missing_value.h"
#include "runtime/units/unit.h"

namespace quob::runtime {
namespace {

// Builds each result in a local buffer and returns it as a std::string, so a table row can own its
// text. 600 bytes is enough for the widest value tested here: 1e300 with %.17lf takes 301 digits,
// the point and 17 decimals, 319 characters. Arguments are taken by value, so an array such as z
// below arrives as a pointer to its first element.
template <typename... A>
std::string Format(const char* format, A... args) {
  char buffer[600];
  FormatString(buffer, sizeof buffer, format, args...);
  return buffer;
}

// Expected texts of the C conversions were taken from Python's printf-style operator.
TEST(FormatString, ConversionsAndColumns) {
  const double na = MissingValue();
  const double z[2] = {1.0, -2.0};
  // Both texts are computed before the loop runs. %20t moves to column 20: after "abcde" it writes
  // 15 blanks, and after 25 characters it writes none. %10r. fills with the given character up to
  // column 10, while %3R- writes exactly three. Centring drops the blanks the text starts with and
  // puts the odd blank after it: three characters in eight leave two before and three behind. %Y
  // takes a format from the arguments and applies it to the next one. A width of 300 is held to
  // 256.
  struct Case {
    std::string got, want;
  } cases[] = {
      {Format("%s%20t%lg\n", "abcde", 1.5), "abcde" + std::string(15, ' ') + "1.5\n"},
      {Format("%s%20t%lg", "abcdefghijklmnopqrstuvwxy", 1.5), "abcdefghijklmnopqrstuvwxy1.5"},
      {Format("abcd%10r."), "abcd......"},
      {Format("%3R-"), "---"},
      {Format("a%Tb"), "ab"},  // T and R without a width write nothing
      {Format("ab\n%5tX"), "ab\n     X"},
      {Format("%lf", na), "NA"},
      {Format("[%9.3lf]", na), "[   NA    ]"},
      {Format("[%^9s]", "abc"), "[   abc   ]"},
      {Format("[%^8s]", "abc"), "[  abc   ]"},
      {Format("[%^8s]", "  abc"), "[  abc   ]"},
      {Format("%lf", std::bit_cast<double>(0x7FF0000000000000ull)), "NA"},
      {Format("%10.4lg", 123456789.0), "1.2346e+08"},
      {Format("%10.4lg", 5.0), "    5.0000"},
      {Format("%10.4lg", 0.001), "1.0000e-03"},
      {Format("%10.4lf", 0.001), "    0.0010"},
      {Format("%8.2lg", 5.0), "5.00e+00"},
      {Format("%lg", 123456789.0), "1.23457e+08"},
      {Format("%5.2lf", -3.14159), "-3.14"},
      {Format("%11.5Zg", z), "(    1.00000,   -2.00000)"},
      {Format("[%Y|%d]", "%9.3lf", 2.5, 7), "[    2.500|7]"},
      {Format("%300d", 1), std::string(255, ' ') + "1"},
      {Format("%% %+d %05d|%-5d|%x %c", 5, 42, 42, 255, 65), "% +5 00042|42   |ff A"},
      {Format("%*d|%-*d|", 5, 42, -4, 7), "   42|7   |"},
      {Format("%.3s|%5s|%-5s|", "abcdef", "ab", "ab"), "abc|   ab|ab   |"},
      {Format("%Ld %hu", 5000000000LL, 65535), "5000000000 65535"},
      {Format("%lf", 5), "5.000000"},  // an integer where a real is wanted is converted
      {Format("100% sure %q"), "100% sure %q"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Fixed notation is written from the shortest exact digits, not by the C library: it must
// print what the C library prints, ties of the exact binary value and huge values included.
TEST(FormatString, FixedNotationIsWhatTheCLibraryPrints) {
  // Each value strains the rounding. 0.125 and 2.5 are exact binary ties, which half-to-even turns
  // into 0.12 and 2. 1.005 is stored slightly below its decimal text, so two decimals give 1.00.
  // 5e-324 is the smallest subnormal and 1e300 needs 301 digits before the point.
  const double values[] = {0.125, 0.375, 2.5, -2.5, 1.005, -0.0, 123456.789, 1e15 + 0.3, 5e-324,
                           0.1 + 0.2, 999.9995, 1e300, -7.0 / 3.0, 14285.714285714286};
  // Without a width nothing is switched to E notation; with one, the values that fit it.
  const char* free_formats[] = {"%lf", "%.2lf", "%.0lf", "%.17lf", "%-.3lf", "%^.3lf"};
  const char* field_formats[] = {"%14.3lf", "%-14.1lf", "%14.0lf", "%^14.2lf"};
  for (double v : values) {
    for (const char* format : free_formats) {
      char expected[600];
      // snprintf does not know the ^ flag, so the plain format supplies the digits. Without a
      // width there is no room to share out, and the centred text must equal the plain one.
      std::snprintf(expected, sizeof expected, std::strcmp(format, "%^.3lf") == 0 ? "%.3lf" : format, v);
      EXPECT_EQ(Format(format, v), expected) << format << " " << v;
    }
    // In a field, large values change to E notation, which snprintf would not do for the same
    // format. With %14.3lf the largest exponent kept is 14 - 1 - 3 = 10, so 1e15 would already
    // differ.
    if (std::abs(v) >= 1e9) continue;
    for (const char* format : field_formats) {
      char expected[600];
      std::snprintf(expected, sizeof expected, std::strcmp(format, "%^14.2lf") == 0 ? "%.2lf" : format, v);
      std::string want = expected;
      // The flag stands directly after the percent sign, hence index 1. For 123456.789 the text
      // 123456.79 has 9 characters, so of the 5 free places 2 go before it and 3 after.
      if (format[1] == '^') {  // centred: the smaller half of the free room before
        // The subtraction is unsigned and would wrap to a huge count if the text were longer than
        // 14, so that case is set to zero first.
        const std::size_t room = want.size() < 14 ? 14 - want.size() : 0;
        want = std::string(room / 2, ' ') + want + std::string(room - room / 2, ' ');
      }
      EXPECT_EQ(Format(format, v), want) << format << " " << v;
    }
  }
}

// A conversion that finds no argument left gets a default for its kind: 0 for an integer, the
// empty text for a string and NA for a real. The second call passes nothing at all, so even its
// first conversion falls back.
TEST(FormatString, ReadsNoMoreArgumentsThanPassed) {
  EXPECT_EQ(Format("%d|%d|%s|%lf", 7), "7|0||NA");
  char buffer[16];
  FormatString(buffer, sizeof buffer, "%d %s");
  EXPECT_STREQ(buffer, "0 ");
}

// The size passed counts the terminator: 8 leaves seven characters, and 1 leaves room for the
// terminator alone. The array is larger than the size passed and filled with X, so a write just
// past the limit shows in buffer[8]. The %300d comes when the buffer is already full and must add
// nothing.
TEST(FormatString, CutsToTheCallersBuffer) {
  char buffer[12];
  std::memset(buffer, 'X', sizeof buffer);
  FormatString(buffer, 8, "%s|%300d", "abcdefghijkl", 1);
  EXPECT_STREQ(buffer, "abcdefg");
  EXPECT_EQ(buffer[8], 'X');
  FormatString(buffer, 1, "abc");
  EXPECT_EQ(buffer[0], '\0');
}

// FormatCurrent has no buffer argument and writes wherever the current state points. The
// FormatString call between the two pieces sets up its own target, so it must put the outer one
// back, position included. Otherwise the final b would not land behind a1.
TEST(FormatString, StringModeOfTheStateIsSavedAndRestored) {
  char outer[32];
  char inner[32];
  BeginStringFormat(outer, sizeof outer);
  FormatCurrent("a%d", 1);
  FormatString(inner, sizeof inner, "%s", "inner");
  FormatCurrent("b");
  EndStringFormat();
  EXPECT_STREQ(outer, "a1b");
  EXPECT_STREQ(inner, "inner");
}

TEST(FormatStringDeathTest, ConversionNIsAnInternalFault) {
  // The threadsafe style runs the test program anew for the child process instead of continuing
  // from a plain fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  char buffer[16];
  // The text is a regular expression inside a C++ literal. Its eight backslashes become four in
  // the expression, and those match two in the message on stderr.
  EXPECT_EXIT(FormatString(buffer, sizeof buffer, "a%n", 1), testing::ExitedWithCode(2),
              "Program Bug:\\\\\\\\formatio Line 414");
}

// Arguments are value, width, decimals and the conversion asked for. E notation is chosen when the
// decimal exponent exceeds width - 1 - decimals: 123456789 has exponent 8, above 10 - 1 - 4 = 5. A
// g also gives way to e for 0.001, where f stays. Width 0 returns the letter unchanged. The sign
// is not counted: -999999.0 stays f in width 6 although it prints seven characters.
TEST(ChooseRealConversion, FollowsTheWidthRules) {
  EXPECT_EQ(ChooseRealConversion(123456789.0, 10, 4, 'g'), 'e');
  EXPECT_EQ(ChooseRealConversion(5.0, 10, 4, 'g'), 'f');
  EXPECT_EQ(ChooseRealConversion(0.001, 10, 4, 'g'), 'e');
  EXPECT_EQ(ChooseRealConversion(0.001, 10, 4, 'f'), 'f');
  EXPECT_EQ(ChooseRealConversion(5.0, 0, 4, 'G'), 'G');
  EXPECT_EQ(ChooseRealConversion(-99999.0, 6, 0, 'f'), 'f');   // e = 4, 4 > 6 - 1 - 0 fails
  EXPECT_EQ(ChooseRealConversion(-999999.0, 6, 0, 'f'), 'f');   // e = 5 does not exceed 5
  EXPECT_EQ(ChooseRealConversion(-9999999.0, 6, 0, 'f'), 'e');  // e = 6 does
}

// A device that keeps each piece of text it is handed, and can be told to fail.
class CaptureDevice : public UNITDEVICE {
 public:
  // The piece is stored before the result is returned, so a write that is reported as failed still
  // appears in the list.
  bool WriteText(int type, const char* text) override {
    pieces.push_back({type, text});
    return !fail;
  }
  // The text is copied into a string, so a piece stays readable after the caller reuses its line
  // buffer.
  struct Piece {
    int type;
    std::string text;
  };
  std::vector<Piece> pieces;
  bool fail = false;
};

// The formatter and the error reporting are reached through free functions whose state outlives a
// single test. Both are therefore reset before and after each one, and TearDown runs while unit_
// still exists. device_ keeps the concrete type at hand, so tests can read the pieces and set the
// failure flag after the device has been given to the unit.
class OutputFormatter : public testing::Test {
 protected:
  void SetUp() override {
    ResetFormatter();
    ResetErrorReporting();
    unit_.SetDevice(device_ = new CaptureDevice);
    SetOutputUnit(&unit_);
  }
  void TearDown() override {
    ResetFormatter();
    ResetErrorReporting();
  }
  UNIT unit_{"CAPTURE"};
  CaptureDevice* device_ = nullptr;
};

// Five pieces are expected. The 300 x go out as one piece and their line feed follows alone. The
// 300 y arrive one at a time, so the line is pushed once it holds 257, and the flush sends the
// remaining 43 without adding a line feed.
TEST_F(OutputFormatter, LinesEndWithoutTrailingBlanksAndLongLinesArePushed) {
  FormatOutput("abc   \n");
  // One conversion is carried whole, then the line is pushed before the line feed.
  FormatOutput("%s\n", std::string(300, 'x').c_str());
  for (int i = 0; i < 300; ++i) PutOutputChar('y');
  FlushOutputLine();
  ASSERT_EQ(device_->pieces.size(), 5u);
  EXPECT_EQ(device_->pieces[0].text, "abc\n");
  EXPECT_EQ(device_->pieces[1].text, std::string(300, 'x'));
  EXPECT_EQ(device_->pieces[2].text, "\n");
  EXPECT_EQ(device_->pieces[3].text, std::string(257, 'y'));
  EXPECT_EQ(device_->pieces[4].text, std::string(43, 'y'));
  EXPECT_EQ(device_->pieces[0].type, 5);
}

// A single conversion far longer than the line has to be split. Joining the pieces shows that
// nothing is lost at the cuts and that no line feed is put in there.
TEST_F(OutputFormatter, LineBufferIsNeverOverrun) {
  const std::string wide(2000, 'w');
  FormatOutput("%s\n", wide.c_str());
  std::string joined;
  for (const auto& piece : device_->pieces) {
    EXPECT_LT(piece.text.size(), 512u);
    joined += piece.text;
  }
  EXPECT_EQ(joined, wide + "\n");
}

// Text written while no unit is set is not kept for later: once the unit is back, only the second
// line arrives.
TEST_F(OutputFormatter, TextWithoutAUnitIsDropped) {
  SetOutputUnit(nullptr);
  FormatOutput("lost\n");
  SetOutputUnit(&unit_);
  FormatOutput("kept\n");
  ASSERT_EQ(device_->pieces.size(), 1u);
  EXPECT_EQ(device_->pieces[0].text, "kept\n");
}

TEST_F(OutputFormatter, FailingDeviceRaises1506AndTheLineIsGone) {
  device_->fail = true;
  // The error is thrown as an int, and the expected value is 0. Starting from -1 keeps that apart
  // from the case where nothing is thrown.
  int thrown = -1;
  try {
    FormatOutput("x\n");
  } catch (int e) {
    thrown = e;
  }
  EXPECT_EQ(thrown, 0);
  EXPECT_EQ(LastErrorNumber, 0);  // 1506 aborts without a message
  device_->fail = false;
  // The line that failed must not stay in the buffer, or this piece would begin with the x.
  FormatOutput("y\n");
  EXPECT_EQ(device_->pieces.back().text, "y\n");
  EjectPage();
  EXPECT_EQ(device_->pieces.back().type, 4);
}

// The given unit serves for this one call, after which the previous output unit is current again
// and has received nothing. The memory unit ends lines with carriage return and line feed.
// Trailing blanks are dropped, but the two inside the line stay.
TEST_F(OutputFormatter, FormatToUnitUsesARealMemoryUnitForOneCall) {
  MEMORYUNIT memory("MEM");
  FormatToUnit(&memory, "%d  items  \n", 3);
  EXPECT_EQ(GetOutputUnit(), &unit_);
  const auto* bytes = static_cast<const char*>(memory.Buffer()->Data());
  EXPECT_EQ(std::string(bytes, memory.Buffer()->Count()), "3  items\r\n");
  EXPECT_TRUE(device_->pieces.empty());
}

// The message must be written as text and not used as a format: in C's syntax the percent sign,
// blank and d of "100% done" form a valid integer conversion.
TEST_F(OutputFormatter, DefaultErrorCallbackWritesToTheOutputUnit) {
  DefaultErrorCallback("100% done");
  ASSERT_EQ(device_->pieces.size(), 1u);
  EXPECT_EQ(device_->pieces[0].text, "## 100% done\n");
}

}  // namespace
}  // namespace quob::runtime

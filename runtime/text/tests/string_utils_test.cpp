// General string operations, wildcard matching and byte-ordered numbers.
#include "runtime/text/string_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace quob::runtime {
namespace {

// A 256-byte target followed by guard bytes that no operation may touch.
struct GuardedBuffer {
  static constexpr unsigned char kGuard = 0x5A;
  char bytes[kStringBufferSize + 16];
  // The target is filled as well as the guard, so a result without its terminator would run on
  // into the filling and not measure 255.
  GuardedBuffer() { std::memset(bytes, kGuard, sizeof bytes); }
  char* data() { return bytes; }
  bool GuardIntact() const {
    for (std::size_t i = kStringBufferSize; i < sizeof bytes; ++i) {
      if (static_cast<unsigned char>(bytes[i]) != kGuard) return false;
    }
    return true;
  }
};

// The limits count differently. CopyString255 writes up to 255 characters and the terminator,
// CopyStringN takes a number of characters and needs one byte more, and CopyStringOrEmpty takes
// the size of the buffer with the terminator included. Hence 3 and sizeof small, which is 4, both
// yield abc.
TEST(StringCopies, CutToTheirLimitsAndTreatNullAsEmpty) {
  const std::string long_text(300, 'x');
  GuardedBuffer b;
  EXPECT_EQ(StringLength(CopyString255(b.data(), long_text.c_str())), 255u);
  EXPECT_TRUE(b.GuardIntact());
  EXPECT_STREQ(CopyString255(b.data(), nullptr), "");
  char small[4];
  EXPECT_STREQ(CopyStringN(small, "abcdef", 3), "abc");
  EXPECT_STREQ(CopyStringN(small, nullptr, 3), "");
  EXPECT_STREQ(CopyStringOrEmpty(small, "abcdef", sizeof small), "abc");
  EXPECT_EQ(StringLength(nullptr), 0u);

  char padded[8];
  std::memset(padded, 'z', sizeof padded);
  // Exactly n bytes are written: the rest is zeroed when the text is short, and the two z behind
  // them stay.
  CopyZeroPadded(padded, "abc", 6);
  EXPECT_EQ(std::memcmp(padded, "abc\0\0\0zz", 8), 0);
  CopyZeroPadded(padded, "abcdefgh", 6);
  EXPECT_EQ(std::memcmp(padded, "abcdefzz", 8), 0);  // no terminator beyond n bytes
}

// CopyTrimmed cuts blanks at the end only, CopyStripped at both ends. A last argument of 0 takes
// the whole text, any other number here limits how much is read before trimming. RemoveQuotes
// drops single and double quotes wherever they stand.
TEST(StringTrimming, UsesTheFourBlankCharacters) {
  char out[64];
  // blank, tab, 0xA0 and 0xFE are blanks for trimming
  EXPECT_STREQ(CopyTrimmed(out, " ab \t\xA0\xFE", 0), " ab");
  EXPECT_STREQ(CopyStripped(out, "\xA0\t ab c \xFE", 0), "ab c");
  EXPECT_STREQ(CopyTrimmed(out, "abc   def", 5), "abc");  // first 5 characters, then trimmed
  EXPECT_STREQ(CopyStripped(out, "   ", 0), "");
  EXPECT_STREQ(RemoveQuotes(out, "say \"it's\""), "say its");
  EXPECT_TRUE(IsAllBlank(nullptr));
  EXPECT_TRUE(IsAllBlank("   "));
  EXPECT_FALSE(IsAllBlank(" \t "));  // only 0x20 counts here
}

// The call takes a writable string, so each text is copied out of its literal first. The ^ counts
// as a quote character, and several at one end are all removed.
TEST(StringTrimming, TrimQuotesAndBlanks) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"  'abc' ", "abc"}, {"^x^^", "x"},    {"\"hello world\"", "hello world"},
      {"'' ", ""},         {"ab'c", "ab'c"},  // quotes inside stay
  };
  for (const Case& c : cases) {
    char s[64];
    std::strcpy(s, c.text);
    EXPECT_STREQ(TrimQuotesAndBlanks(s), c.expected) << c.text;
  }
}

// The exact comparison goes by byte value, so abc sorts after ABD because a is 97 and A is 65.
// Without case the third letter decides, and the sign turns round. Null sorts before the empty
// string and equals only itself.
TEST(StringCompare, SignsAndNullOrdering) {
  struct Case {
    const char* a;
    const char* b;
    int exact_sign;
    int nocase_sign;
  };
  const Case cases[] =
      {
          {"abc", "ABD", 1, -1}, {nullptr, nullptr, 0, 0}, {nullptr, "", -1, -1},
          {"", nullptr, 1, 1},   {"abc", "abc", 0, 0},     {"ab", "abc", -1, -1},
          {"\xE9", "e", 1, 1},  // bytes above 0x7F sort after ASCII
      };
  // Only the sign of a comparison is relied on, so any size of result is reduced to -1, 0 or 1.
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const Case& c : cases) {
    EXPECT_EQ(sign(CompareStrings(c.a, c.b)), c.exact_sign) << (c.a ? c.a : "null");
    EXPECT_EQ(sign(CompareNoCase(c.a, c.b)), c.nocase_sign) << (c.a ? c.a : "null");
  }
}

// Positions start at 1, which leaves 0 for not found. An empty pattern is found at 1, except in an
// empty text. In aaab the match begun at the first a fails on its third character, and the search
// must resume at the second a to find position 2. FindSubstring returns a pointer into the text
// itself.
TEST(StringSearch, FindSubstringPos) {
  EXPECT_EQ(FindSubstringPos("Hello", "LL", true), 3);
  EXPECT_EQ(FindSubstringPos("Hello", "LL", false), 0);
  EXPECT_EQ(FindSubstringPos("Hello", "", false), 1);
  EXPECT_EQ(FindSubstringPos("", "", false), 0);
  EXPECT_EQ(FindSubstringPos(nullptr, "a", false), 0);
  EXPECT_EQ(FindSubstringPos("aaab", "aab", false), 2);
  const char* text = "one two";
  EXPECT_EQ(FindSubstring(text, "TWO", true), text + 4);
}

// Starts count from 0 and negative ones from the end, so -2 in six characters is index 4. A start
// before the beginning is moved to it: -9 gives AB. A length of -1 means the rest, a length that
// is too large stops at the end, and a start at or behind the end gives an empty result.
TEST(StringSubstring, StartAndLengthRules) {
  struct Case {
    int start;
    int length;
    const char* expected;
  };
  const Case cases[] = {
      {0, 2, "AB"}, {-2, 2, "EF"}, {2, -1, "CDEF"}, {6, 3, ""},  {6, -1, ""},
      {4, 9, "EF"}, {-9, 2, "AB"}, {1, 0, ""},      {99, 1, ""},
  };
  for (const Case& c : cases) {
    char out[kStringBufferSize];
    EXPECT_STREQ(Substring(out, "ABCDEF", c.start, c.length), c.expected)
        << c.start << "," << c.length;
  }
}

// The built-ins hand these operations a 256-byte buffer without checking lengths: the
// result is cut to 255 characters and nothing is written past the buffer.
TEST(StringBounds, GrowingResultsStopAtTheBuffer) {
  const std::string long_text(400, 'a');
  {
    GuardedBuffer b;
    // 200 copies of three characters would take 600, and the cut at 255 falls after 85 whole
    // copies.
    EXPECT_EQ(StringLength(RepeatString(b.data(), "abc", 200)), 255u);
    EXPECT_TRUE(b.GuardIntact());
  }
  {
    GuardedBuffer b;
    // Every a becomes two characters, so 127 pairs fill 254 places. The one place left cannot hold
    // another pair and stays unused.
    EXPECT_EQ(StringLength(EscapeChars(b.data(), long_text.c_str(), "a", '\\')), 254u);
    EXPECT_TRUE(b.GuardIntact());
    EXPECT_EQ(b.data()[253], 'a');  // an escape is never separated from its character
  }
  {
    GuardedBuffer b;
    EXPECT_EQ(StringLength(UpperCopy(b.data(), long_text.c_str())), 255u);
    EXPECT_EQ(b.data()[0], 'A');
    EXPECT_TRUE(b.GuardIntact());
  }
  {
    GuardedBuffer b;
    std::strcpy(b.data(), std::string(250, 'w').c_str());
    // The return value is the new length after cutting: 250 + 10 would be 260, but only 255 fit.
    EXPECT_EQ(AppendWord(b.data(), "0123456789"), 255u);
    EXPECT_TRUE(b.GuardIntact());
  }
  {
    GuardedBuffer b;
    EXPECT_EQ(StringLength(Substring(b.data(), long_text.c_str(), 0, -1)), 255u);
    EXPECT_TRUE(b.GuardIntact());
  }
  char out[16];
  EXPECT_STREQ(RepeatString(out, "ab", 3), "ababab");
  EXPECT_STREQ(RepeatString(out, "ab", 0), "");
  // The optional last argument is the size of the buffer. 16 bytes hold 15 characters, so the
  // third copy is cut in half.
  EXPECT_STREQ(RepeatString(out, "abcdef", 5, sizeof out), "abcdefabcdefabc");
  EXPECT_STREQ(EscapeChars(out, "a\"b'c", "\"'", '\\'), "a\\\"b\\'c");
  // Only ASCII letters change case; the byte 0xC9 is passed through.
  EXPECT_STREQ(LowerCopy(out, "AbC\xC9"), "abc\xC9");
}

// The text is placed after the last non-blank character, and one blank is kept between them only
// if one was already there. The function never adds a blank of its own, so abc and def join
// directly. The return value is the new length.
TEST(StringAppendWord, KeepsOneSeparatingBlank) {
  struct Case {
    const char* start;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"abc   ", "def", "abc def"},
      {"abc\t", "def", "abcdef"},  // the character after the last one was not a blank
      {"abc", "def", "abcdef"},
      {"   ", "def", "def"},  // an empty string receives the text at its start
      {"", "xyz", "xyz"},
  };
  for (const Case& c : cases) {
    char s[kStringBufferSize];
    std::strcpy(s, c.start);
    EXPECT_EQ(AppendWord(s, c.text), std::strlen(c.expected));
    EXPECT_STREQ(s, c.expected);
  }
}

// Case is ignored; ? stands for one character, # for one digit and * for any run, even an empty
// one. With length 0 the text ends at its first blank, so "ab more" matches AB. Another length
// limits the text to that many characters: ABCX with 3 is read as ABC. In a1b2c3 the pattern
// *#?#*3 takes a, 1, b, 2, c and 3 in turn.
TEST(StringWildcard, MatchesThePatternItems) {
  struct Case {
    const char* text;
    const char* pattern;
    int length;
    bool match;
  };
  const Case cases[] = {
      {"abc", "A?C", 0, true},
      {"A7", "A#", 0, true},
      {"AB", "A#", 0, false},
      {"", "*", 0, true},
      {"ABBC", "A*C", 0, true},
      {"AC", "A*C", 0, true},
      {"ab more", "AB", 0, true},
      {"ABC", "AB", 0, false},
      {"Axyz", "A*", 0, true},
      {"A", "A*", 0, true},
      {"ABC", "AB", 2, true},
      {"ABCX", "A*C", 3, true},
      {"ABCX", "A*X", 3, false},
      {"", "?", 0, false},
      {nullptr, "", 0, true},
      {"a1b2c3", "*#?#*3", 0, true},
      {"mississippi", "*sip*", 0, true},
      {"mississippi", "m*iss*ppi", 0, true},
      {"abc", "*d", 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WildcardMatch(c.text, c.pattern, c.length), c.match)
        << (c.text ? c.text : "null") << " ~ " << c.pattern;
  }
}

// Patterns longer than a string value are used whole rather than cut, so a long pattern
// never matches a text it does not describe.
TEST(StringWildcard, LongPatternsAreUsedWhole) {
  const std::string pattern(300, 'a');
  EXPECT_TRUE(WildcardMatch(std::string(300, 'a').c_str(), pattern.c_str(), 0));
  // This is the telling case: a pattern cut to 255 characters would match this text.
  EXPECT_FALSE(WildcardMatch(std::string(255, 'a').c_str(), pattern.c_str(), 0));
  EXPECT_FALSE(WildcardMatch((std::string(299, 'a') + "b").c_str(), pattern.c_str(), 0));
}

// Many stars against a text that cannot match: answered at once (no exponential search).
TEST(StringWildcard, ManyStarsFailQuickly) {
  // The text has no b, so the match has to fail, yet 40 stars over 250 characters can be placed in
  // a vast number of ways. No time limit is set, so a matcher that tried them all would show up as
  // a test that does not end.
  std::string pattern;
  for (int i = 0; i < 40; ++i) pattern += "*a";
  pattern += "b";
  EXPECT_FALSE(WildcardMatch(std::string(250, 'a').c_str(), pattern.c_str(), 0));
}

// The result is the number of lines. The literal holds two backslashes, which become one line
// feed. A text with such breaks is not broken by width as well: the second line stays whole
// although the width is 3. In the width case, the blanks at 19 and 9 are the nearest to 20 and 10,
// which gives three lines of nine characters.
TEST(StringMessageLines, BackslashPairsAndWidthBreaks) {
  char out[kStringBufferSize];
  EXPECT_EQ(BreakMessageLines("first\\\\second part here", out, 3), 2);
  EXPECT_STREQ(out, "first\nsecond part here");
  EXPECT_EQ(BreakMessageLines("line one\nline two", out, 0), 2);
  // width 10: a break near 20 first, then near 10 (the nearest blank, after before before)
  EXPECT_EQ(BreakMessageLines("aaaa bbbb cccc dddd eeee ffff", out, 10), 3);
  EXPECT_STREQ(out, "aaaa bbbb\ncccc dddd\neeee ffff");
  EXPECT_EQ(BreakMessageLines("abcdefghijklmnop", out, 5), 1);  // no blank: unbroken
  EXPECT_EQ(BreakMessageLines("short", out, 10), 1);
}

TEST(StringCodes, BlankCodesAndFill) {
  // Codes are the values of a signed char, so byte 0xA0 is -96 and 0xFE is -2. The same byte
  // passed as the positive 0xA0 is not recognised as a blank.
  for (int c : {int{' '}, int{'\t'}, -96, -2}) EXPECT_TRUE(IsBlankCode(c)) << c;
  for (int c : {int{'\n'}, -1, -3, 0xA0, int{'a'}}) EXPECT_FALSE(IsBlankCode(c)) << c;
  char bytes[4] = {'a', 'b', 'c', 'd'};
  FillBytes(bytes, 0, 'x');
  // A count of zero or below writes nothing. Converted to an unsigned size, -3 would become an
  // enormous length.
  FillBytes(bytes, -3, 'x');
  EXPECT_EQ(bytes[0], 'a');
  FillBytes(bytes, 3, 'x');
  EXPECT_EQ(std::memcmp(bytes, "xxxd", 4), 0);
}

// All other codes tried here, 0, 2, 3 and 5, read the high byte first. The bytes 00 00 00 01 are
// then 1, and read the other way 1 * 2^24 = 16777216. The short must keep its sign: FF FE is -2
// with the high byte first and FEFF, or -257, with the low byte first.
TEST(OrderedNumbers, CodesOneAndFourAreLittleEndian) {
  const unsigned char int_bytes[4] = {0x00, 0x00, 0x00, 0x01};
  EXPECT_EQ(ReadIntOrdered(int_bytes, 2), 1);
  EXPECT_EQ(ReadIntOrdered(int_bytes, 1), 16777216);
  EXPECT_EQ(ReadIntOrdered(int_bytes, 4), 16777216);
  EXPECT_EQ(ReadIntOrdered(int_bytes, 0), 1);
  const unsigned char short_bytes[2] = {0xFF, 0xFE};
  EXPECT_EQ(ReadShortOrdered(short_bytes, 3), -2);
  EXPECT_EQ(ReadShortOrdered(short_bytes, 1), -257);
  // IEEE 754: 1.5 is 3FF8000000000000, -2.25f is C0100000
  const unsigned char double_big[8] = {0x3F, 0xF8, 0, 0, 0, 0, 0, 0};
  const unsigned char double_little[8] = {0, 0, 0, 0, 0, 0, 0xF8, 0x3F};
  EXPECT_EQ(ReadDoubleOrdered(double_big, 2), 1.5);
  EXPECT_EQ(ReadDoubleOrdered(double_little, 1), 1.5);
  const unsigned char float_big[4] = {0xC0, 0x10, 0, 0};
  EXPECT_EQ(ReadFloatOrdered(float_big, 5), -2.25f);
}

}  // namespace
}  // namespace quob::runtime

// The 16-character name fields: packing, appending, numbering and comparing.
#include "runtime/text/name16.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace quob::runtime {
namespace {

// Takes a fixed number of bytes, because a packed field has no terminator and zero bytes inside a
// field must be compared too. Passing 17 includes the byte behind the field.
std::string Field(const char* field, std::size_t n = kNameLength) { return std::string(field, n); }

TEST(Name16Packing, FormsOfTheField) {
  char field[kNameBufferSize];
  // The z filling makes visible which bytes a call leaves alone. It is renewed before the later
  // calls, whose results depend on exactly where writing stops.
  std::memset(field, 'z', sizeof field);
  PackName16(field, "Abc");
  EXPECT_EQ(Field(field, 17), "Abc             z");  // 16 bytes, no terminator
  PackName16(field, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(Field(field), "ABCDEFGHIJKLMNOP");
  PackName16(field, nullptr);
  EXPECT_EQ(Field(field), std::string(16, ' '));
  PackName16Upper(field, "gdp_q");
  EXPECT_EQ(Field(field), "GDP_Q           ");
  PackNumber16(field, -42);
  EXPECT_EQ(Field(field), "-42             ");

  std::memset(field, 'z', sizeof field);
  // Unlike the packed form, this one fills up with zero bytes to 16. Null is the exception: one
  // byte is written, and the z behind it survives.
  StoreName16(field, "ab");
  EXPECT_EQ(Field(field, 17), std::string("ab") + std::string(14, '\0') + "z");
  std::memset(field, 'z', sizeof field);
  StoreName16(field, nullptr);
  EXPECT_EQ(Field(field, 2), std::string("\0z", 2));  // a single zero byte
  std::memset(field, 'z', sizeof field);
  // This form adds a terminator after at most 16 characters, so the target needs 17 bytes.
  CopyName16(field, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_STREQ(field, "ABCDEFGHIJKLMNOP");
}

// The packed source is exactly 16 bytes without a terminator, so the copy has to stop by count. In
// the second source the terminator ends the name first and then the two blanks before it are
// trimmed, leaving 2. Null gives length 0.
TEST(Name16Packing, TrimmedCopyReturnsLength) {
  char packed[kNameLength];
  PackName16(packed, "SALES");
  char out[kNameBufferSize];
  EXPECT_EQ(CopyName16Trim(out, packed), 5u);
  EXPECT_STREQ(out, "SALES");
  EXPECT_EQ(CopyName16Trim(out, "ab  \0zzz"), 2u);  // stops at the terminator
  EXPECT_EQ(CopyName16Trim(out, nullptr), 0u);
}

TEST(Name16Append, AfterTheLastNonBlank) {
  char name[kNameBufferSize];
  PackName16(name, "ab");
  AppendName16(name, "cd", false);
  EXPECT_EQ(Field(name), "abcd            ");
  CopyName16(name, "x");
  // The terminator is at index 1 and these seven bytes start at index 2, so the name is still just
  // x. Looking for the last non-blank from the end of the field would find the garbage instead.
  std::memcpy(name + 2, "GARBAGE", 7);  // bytes after the terminator are not part of it
  AppendName16(name, "yz", false);
  EXPECT_STREQ(name, "xyz");
  PackName16(name, "mix");
  // With true the whole name is put in upper case, including the part that was there before.
  AppendName16(name, "Ed", true);
  EXPECT_EQ(Field(name), "MIXED           ");
  PackName16(name, "ABCDEFGHIJKLMN");
  AppendName16(name, "1234", false);
  EXPECT_EQ(Field(name), "ABCDEFGHIJKLMN12");  // cut at 16
}

// The number is appended to the upper-cased name and the result cut at 16, so it is the number
// that loses digits: 14 letters leave room for 12 out of 1234, and 16 letters for none. Different
// numbers can therefore give the same name.
TEST(Name16Numbered, NameWithNumber) {
  struct Case {
    const char* name;
    long number;
    const char* expected;
  };
  const Case cases[] = {
      {"X", 12, "X12"},
      {"resid", 3, "RESID3"},
      {"ABCDEFGHIJKLMN", 1234, "ABCDEFGHIJKLMN12"},
      {"ABCDEFGHIJKLMNOP", 7, "ABCDEFGHIJKLMNOP"},
  };
  for (const Case& c : cases) {
    char out[kNameBufferSize];
    std::memset(out, 'z', sizeof out);
    EXPECT_EQ(NameWithNumber(out, c.name, c.number), std::strlen(c.expected)) << c.name;
    EXPECT_STREQ(out, c.expected);
    // Holds for short names too: X12 ends at index 3, yet the last byte of the buffer, filled with
    // z before, must also be zero.
    EXPECT_EQ(out[16], '\0');
  }
}

// Two names are the same when their first 16 characters agree apart from case and trailing blanks,
// and null counts as a blank name. That relation must hold in both directions, so each pair is
// also tried swapped.
TEST(Name16Compare, SameNameAndMatch) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case same_cases[] = {
      {"ABC", "abc             ", true},
      {"ABC", "ABCD", false},
      {"No Label(3)", "No Label(4)", false},
      {nullptr, "                ", true},
      {"ABCDEFGHIJKLMNOPQ", "abcdefghijklmnopXYZ", true},
      {"", "A", false},
  };
  for (const Case& c : same_cases) {
    EXPECT_EQ(SameName16(c.a, c.b), c.same) << (c.a ? c.a : "null") << " / " << c.b;
    EXPECT_EQ(SameName16(c.b, c.a), c.same);
  }
  // Here a is the name, b the pattern, and same holds the expected match, so the pair is not
  // swapped. Trailing blanks are not part of the name: the ? finds nothing to match in "GDP ". A
  // pattern without a star must cover the whole name.
  const Case match_cases[] = {
      {"GDPQ", "gdp*", true},
      {"GDPQ", "G?PQ", true},
      {"GDPQ", "GDP", false},
      {"GDP ", "GDP?", false},
      {"GDP             ", "gdp", true},
      {"X", "*", true},
      {"ABC", "ABD", false},
  };
  for (const Case& c : match_cases) {
    EXPECT_EQ(MatchName16(c.a, c.b), c.same) << c.a << " ~ " << c.b;
  }
  EXPECT_EQ(CompareName16("ABC", "ABC"), 0);
  EXPECT_LT(CompareName16("ABC", "ABD"), 0);
  EXPECT_GT(CompareName16("ABCD", "ABC"), 0);
  EXPECT_EQ(CompareName16("ABCDEFGHIJKLMNOPx", "ABCDEFGHIJKLMNOPy"), 0);  // 16 only
}

}  // namespace
}  // namespace quob::runtime

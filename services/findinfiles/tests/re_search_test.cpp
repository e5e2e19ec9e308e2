// The editor's expression syntax: matches, their places, and the compile errors.
#include <gtest/gtest.h>

#include <cstring>

#include "services/findinfiles/re_search.h"

namespace quob::services::findinfiles {
namespace {

// Runs RESearch through two tables, one of patterns with the place each should match in a line,
// the other of malformed patterns with the message Compile should return. Each row gets its own
// expression object, so no row can lean on a pattern compiled before it. Execute runs only after
// Compile has returned null, which is its sign of success.
TEST(RESearch, MatchesAndTheirPlaces) {
  const struct {
    const char* pattern;
    bool case_sensitive;
    const char* line;
    int start;  // -1: no match
    // One past the last matched character, so "lin" in "xlinreg" is 1 and 4, and an empty match
    // such as "x*" on "abc" has both places at 0. It is not looked at when start is -1.
    int end;
  } cases[] = {
      {"lin", true, "xlinreg", 1, 4},          {"LIN", false, "xlinreg", 1, 4},
      {"LIN", true, "xlinreg", -1, 0},         {"l.n", true, "a lxn", 2, 5},
      {"ab*c", true, "xac", 1, 3},             {"ab*c", true, "abbbc", 0, 5},
      {"ab+c", true, "ac abc", 3, 6},          {"ab?c", true, "abbc ac", 5, 7},
      {"a.*b", true, "a1b2b3", 0, 5},          {"[0-9][0-9]*", true, "x 123y", 2, 5},
      {"[^a-z]", true, "abc9", 3, 4},          {"[]x]", true, "a]", 1, 2},
      {"[a-c]", false, "XYZB", 3, 4},          {"^set", true, " set", -1, 0},
      {"^set", true, "set x", 0, 3},           {"end$", true, "end x end", 6, 9},
      {"a^b$c", true, "a^b$c", 0, 5},          {"\\<do\\>", true, "undo do", 5, 7},
      {"\\<do\\>", true, "undo done", -1, 0},  {"\\(ab\\)\\1", true, "abxabab", 3, 7},
      {"\\(a\\)\\(b\\)\\2\\1", true, "abba", 0, 4}, {"\\(A\\)\\1", false, "xaA", 1, 3},
      {"a\\.b", true, "axb a.b", 4, 7},        {"\\t", true, "a\tb", 1, 2},
      {"\\x41", true, "zA", 1, 2},             {"\\d\\d", true, "a1b23", 3, 5},
      {"\\w+", true, "  ab_1 ", 2, 6},         {"\\S", true, "  x", 2, 3},
      {"x*", true, "abc", 0, 0},               {"\\*", true, "a*b", 1, 2},
      {"[.]", true, "ab.c", 2, 3},             {"[a\\-z]", true, "b-", 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " on " + c.line);
    RESearch expression;
    ASSERT_EQ(expression.Compile(c.pattern, c.case_sensitive), nullptr);
    // 99 lies beyond the end of every line in the table, so a match reported without its places
    // being written fails the comparisons below.
    std::size_t start = 99, end = 99;
    const bool found = expression.Execute(c.line, std::strlen(c.line), start, end);
    // A wrong verdict ends the whole test here, while a wrong place below is only recorded and the
    // next row still runs.
    ASSERT_EQ(found, c.start >= 0);
    if (found) {
      EXPECT_EQ(start, static_cast<std::size_t>(c.start));
      EXPECT_EQ(end, static_cast<std::size_t>(c.end));
    }
  }
}

TEST(RESearch, CompileErrorsAreItsMessages) {
  const struct {
    const char* pattern;
    const char* message;
  } cases[] = {
      {"", "No previous regular expression"},   {"*a", "Empty closure"},
      {"^*", "Illegal closure"},                 {"\\(a\\)*", "Illegal closure"},
      {"a**", "Repeated closure"},               {"[abc", "Missing ] in character class"},
      {"[z-a]", "Reversed range in character class"}, {"a\\)", "Unmatched \\)"},
      {"\\(a", "Unmatched \\("},                 {"\\(\\)", "Null pattern inside \\(\\)"},
      {"\\(a\\1\\)", "Undetermined reference"}, {"\\2\\(a\\)", "Undetermined reference"},
      {"ab\\", "Trailing backslash"},
      {"\\(\\(\\(\\(\\(\\(\\(\\(\\(\\(a\\)\\)\\)\\)\\)\\)\\)\\)\\)\\)", "Too many \\("},
  };
  for (const auto& c : cases) {
    RESearch expression;
    const char* message = expression.Compile(c.pattern, true);
    ASSERT_NE(message, nullptr) << c.pattern;
    // Compares the characters, not the pointers, so the message may live anywhere.
    EXPECT_STREQ(message, c.message) << c.pattern;
  }
}

}  // namespace
}  // namespace quob::services::findinfiles

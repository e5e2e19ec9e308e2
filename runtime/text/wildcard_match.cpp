// Matching a text against a pattern with '?', '#' and '*'.
#include "runtime/text/wildcard_match.h"

#include <cstring>

#include "runtime/text/string_utils.h"

namespace quob::runtime {
namespace {

// One pattern character against one text character (the text is not at its end).
bool ItemMatches(char item, char c) {
  if (item == '?') return true;
  if (item == '#') return c >= '0' && c <= '9';
  return AsciiUpper(item) == AsciiUpper(c);
}

}  // namespace

// The text is taken up to its considered length. A '*' is matched by remembering the
// latest one and retrying with its run one character longer whenever the rest fails;
// this gives the same answer as trying every run length at every star, in time
// proportional to text length times pattern length and without recursion.
bool WildcardMatch(const char* text, const char* pattern, int length) {
  if (!text) text = "";
  if (!pattern) pattern = "";
  const std::size_t whole = std::strlen(text);
  const std::size_t len = length > 0 && static_cast<std::size_t>(length) < whole
                              ? static_cast<std::size_t>(length)
                              : whole;
  std::size_t t = 0, p = 0;
  std::size_t star_p = 0, star_t = 0;
  bool have_star = false;
  for (;;) {
    if (pattern[p] == '*') {
      have_star = true;
      star_p = ++p;
      star_t = t;
      continue;
    }
    if (pattern[p] == '\0') {
      if (t >= len || text[t] == ' ') return true;  // the end item
    } else if (t < len && ItemMatches(pattern[p], text[t])) {
      ++p;
      ++t;
      continue;
    }
    if (!have_star || star_t >= len) return false;
    p = star_p;
    t = ++star_t;
  }
}

}  // namespace quob::runtime

// Matching a text against a pattern with '?', '#' and '*'.
#pragma once

namespace quob::runtime {

//! True when the first length characters of the text (length <= 0: all of it) match the
//! pattern: '?' any character, '#' a digit, '*' any run, letters in either case; the end
//! of the pattern matches the end of the text or a blank. Patterns of any length are used
//! whole.
bool WildcardMatch(const char* text, const char* pattern, int length);

}  // namespace quob::runtime

// The 16-character name fields of the language.
#include "runtime/text/name16.h"

#include <cstdio>
#include <cstring>

#include "runtime/text/string_utils.h"

namespace quob::runtime {
namespace {

// Character i of a name, 0 from its end on (a null name has ended at once).
char NameChar(const char* s, std::size_t i, bool& ended) {
  // Once the end is seen, ended stays set and no later byte of s is read, so a terminated name
  // shorter than 16 bytes can be scanned with i running on to 15.
  if (ended || !s || s[i] == '\0') {
    ended = true;
    return '\0';
  }
  return s[i];
}

// In MatchName16 a blank ends a name just as the terminator does, so "AB C" matches the pattern
// "AB D": both end at index 2.
bool IsNameEnd(char c) { return c == '\0' || c == ' '; }

void PackWith(char* field, const char* s, char (*map)(char)) {
  std::size_t i = 0;
  if (s) {
    for (; i < kNameLength && s[i] != '\0'; ++i) field[i] = map(s[i]);
  }
  for (; i < kNameLength; ++i) field[i] = ' ';
}

char Same(char c) { return c; }

}  // namespace

void PackName16(char* field, const char* s) { PackWith(field, s, Same); }

void PackName16Upper(char* field, const char* s) { PackWith(field, s, AsciiUpper); }

void PackNumber16(char* field, long number) {
  // Room for a 64-bit long: at most 20 characters with the sign, plus the terminator.
  char text[32];
  std::snprintf(text, sizeof text, "%ld", number);
  PackName16(field, text);
}

void StoreName16(char* field, const char* s) {
  if (!s) {
    // For null, just the first byte is written; the other 15 keep their old contents.
    field[0] = '\0';
    return;
  }
  CopyZeroPadded(field, s, kNameLength);
}

void CopyName16(char* field, const char* s) {
  CopyZeroPadded(field, s, kNameLength);
  field[kNameLength] = '\0';
}

std::size_t CopyName16Trim(char* target, const char* name) {
  std::size_t len = 0;
  if (name) {
    while (len < kNameLength && name[len] != '\0') ++len;
  }
  // The length is taken before the move and blanks are cut afterwards in target, so target may be
  // name itself, as NameWithNumber calls it. Name needs no terminator when it holds 16 characters.
  std::memmove(target, name ? name : "", len);
  while (len > 0 && target[len - 1] == ' ') --len;
  target[len] = '\0';
  return len;
}

void AppendName16(char* name, const char* source, bool upper) {
  std::size_t terminator = 0;
  while (terminator < kNameLength && name[terminator] != '\0') ++terminator;
  // New text starts after the last non-blank, which may lie before the terminator. Appending "7"
  // to "AB" followed by two blanks writes index 2; the old terminator at index 4 still ends the
  // name.
  std::size_t pos = terminator;
  while (pos > 0 && name[pos - 1] == ' ') --pos;
  if (source) {
    for (; pos < kNameLength && *source != '\0'; ++source) name[pos++] = *source;
  }
  // A terminated name whose terminator was written over ends again after the new text.
  if (pos < kNameLength && pos > terminator) name[pos] = '\0';
  if (upper) {
    std::size_t i = 0;
    for (; i < kNameLength && name[i] != '\0'; ++i) name[i] = AsciiUpper(name[i]);
    // Padding overwrites the terminator, leaving the packed form.
    for (; i < kNameLength; ++i) name[i] = ' ';
  }
}

std::size_t NameWithNumber(char* target, const char* name, long number) {
  char digits[kNameLength];
  PackName16(target, name);
  PackNumber16(digits, number);
  char source[kNameBufferSize];
  CopyName16Trim(source, digits);
  // The packed target has no terminator yet, so the number lands after the last non-blank: "var"
  // and 12 give "VAR12" and length 5. A name that already fills 16 characters leaves no room for
  // digits.
  AppendName16(target, source, true);
  const std::size_t len = CopyName16Trim(target, target);
  std::memset(target + len, 0, kNameBufferSize - len);
  return len;
}

bool SameName16(const char* a, const char* b) {
  bool a_ended = false, b_ended = false;
  for (std::size_t i = 0; i < kNameLength; ++i) {
    const char ca = NameChar(a, i, a_ended);
    const char cb = NameChar(b, i, b_ended);
    if (a_ended && b_ended) return true;
    // An ended name goes on as if padded with blanks, so "AB" equals its packed form, while "AB"
    // and "AB C" differ at index 3.
    if ((a_ended && cb == ' ') || (b_ended && ca == ' ')) continue;
    if (AsciiUpper(ca) != AsciiUpper(cb)) return false;
  }
  return true;
}

bool MatchName16(const char* name, const char* pattern) {
  bool name_ended = false, pattern_ended = false;
  for (std::size_t i = 0; i < kNameLength; ++i) {
    const char c = NameChar(name, i, name_ended);
    const char p = NameChar(pattern, i, pattern_ended);
    // Tested before the end of the name, so "AB*" also matches "AB"; a '?' in that place needs a
    // character that is neither blank nor terminator.
    if (p == '*') return true;
    if (IsNameEnd(c) && IsNameEnd(p)) return true;
    if (p == '?') {
      if (IsNameEnd(c)) return false;
      continue;
    }
    if (AsciiUpper(c) != AsciiUpper(p)) return false;
  }
  return true;
}

int CompareName16(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  for (std::size_t i = 0; i < kNameLength; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    // Case and trailing blanks count here, unlike in SameName16: "AB" against "AB " gives -32.
    if (ca != cb) return static_cast<int>(ca) - static_cast<int>(cb);
    if (ca == 0) return 0;
  }
  return 0;
}

}  // namespace quob::runtime

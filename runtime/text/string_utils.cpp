// Small operations on terminated single-byte strings and on byte-ordered numbers.
#include "runtime/text/string_utils.h"

#include <cstring>

namespace quob::runtime {
namespace {

const char* OrEmpty(const char* s) { return s ? s : ""; }

// Trimming blank set: blank, tab, 0xA0 and 0xFE.
bool IsTrimBlank(char c) {
  // Plain char may be signed, and then 0xA0 and 0xFE would compare as negative numbers without
  // this cast.
  const auto u = static_cast<unsigned char>(c);
  return u == 0x20 || u == 0x09 || u == 0xA0 || u == 0xFE;
}

// Copies at most size - 1 characters of [begin, begin + n) and terminates.
char* CopyRange(char* target, const char* begin, std::size_t n, std::size_t size) {
  if (size == 0) return target;
  if (n > size - 1) n = size - 1;
  // memmove lets target overlap the range, so the trimming copies can work within one buffer. The
  // range itself needs no terminator.
  std::memmove(target, begin, n);
  target[n] = '\0';
  return target;
}

// Length of s counted up to n characters (n = 0: all).
std::size_t CountedLength(const char* s, std::size_t n) {
  std::size_t len = 0;
  while (s[len] != '\0' && (n == 0 || len < n)) ++len;
  return len;
}

template <typename Map>
char* MapCopy(char* target, const char* source, std::size_t size, Map map) {
  if (size == 0) return target;
  source = OrEmpty(source);
  std::size_t i = 0;
  // One byte is kept for the terminator. Each character is read before its place is written, so
  // target may be source.
  for (; source[i] != '\0' && i + 1 < size; ++i) target[i] = map(source[i]);
  target[i] = '\0';
  return target;
}

int CompareWith(const char* a, const char* b, char (*fold)(char)) {
  // Null sorts before everything else, even an empty string; two nulls are equal.
  if (!a) return b ? -1 : 0;
  if (!b) return 1;
  for (;; ++a, ++b) {
    const auto ca = static_cast<unsigned char>(fold(*a));
    const auto cb = static_cast<unsigned char>(fold(*b));
    // Bytes are compared unsigned, so codes above 0x7F sort after ASCII. Equal zero bytes end both
    // strings with result 0.
    if (ca != cb || ca == 0) return static_cast<int>(ca) - static_cast<int>(cb);
  }
}

char SameChar(char c) { return c; }

// An empty pattern fits anywhere, and a text that runs out before the pattern does not match.
bool StartsWith(const char* text, const char* pattern, bool ignore_case) {
  for (; *pattern; ++text, ++pattern) {
    if (*text == '\0') return false;
    if (ignore_case ? AsciiUpper(*text) != AsciiUpper(*pattern) : *text != *pattern) return false;
  }
  return true;
}

template <typename T>
T ReadOrdered(const void* bytes, int order) {
  unsigned char b[sizeof(T)];
  // Copying through a byte array allows an address with no alignment for T. Bytes in the other
  // order are mirrored first: 00 00 01 02 read as a 32-bit integer gives 258.
  std::memcpy(b, bytes, sizeof(T));
  if (!IsNativeByteOrder(order)) {
    for (std::size_t i = 0; i < sizeof(T) / 2; ++i) {
      const unsigned char t = b[i];
      b[i] = b[sizeof(T) - 1 - i];
      b[sizeof(T) - 1 - i] = t;
    }
  }
  T value;
  std::memcpy(&value, b, sizeof(T));
  return value;
}

// Replaces the blank nearest to pos (after it first, then before it) by a line break.
void BreakNear(char* text, std::size_t len, std::size_t pos) {
  // The distance grows on both sides until each is used up, so a blank after pos wins a tie and a
  // text without blanks stays unchanged. The test d <= pos keeps the unsigned pos - d from
  // wrapping.
  for (std::size_t d = 0; pos + d < len || d <= pos; ++d) {
    if (pos + d < len && text[pos + d] == ' ') {
      text[pos + d] = '\n';
      return;
    }
    if (d <= pos && text[pos - d] == ' ') {
      text[pos - d] = '\n';
      return;
    }
  }
}

}  // namespace

std::size_t StringLength(const char* s) { return s ? std::strlen(s) : 0; }

char* CopyStringOrEmpty(char* target, const char* source, std::size_t size) {
  source = OrEmpty(source);
  return CopyRange(target, source, std::strlen(source), size);
}

char* CopyStringN(char* target, const char* source, std::size_t n) {
  source = OrEmpty(source);
  // With n = 0 CountedLength takes the whole string, but the size of 1 then cuts the copy to an
  // empty string.
  return CopyRange(target, source, CountedLength(source, n), n + 1);
}

char* CopyString255(char* target, const char* source) {
  return CopyStringOrEmpty(target, source, kStringBufferSize);
}

void CopyZeroPadded(char* target, const char* source, std::size_t n) {
  source = OrEmpty(source);
  std::size_t i = 0;
  // A source of n or more characters leaves no zero byte in target, so CopyName16 adds its own
  // terminator.
  for (; i < n && source[i] != '\0'; ++i) target[i] = source[i];
  for (; i < n; ++i) target[i] = '\0';
}

char* CopyTrimmed(char* target, const char* source, std::size_t n, std::size_t size) {
  source = OrEmpty(source);
  // The cut to n comes before the trimming, so blanks that become trailing through the cut go too:
  // "AB  CD" with n = 4 gives "AB".
  std::size_t len = CountedLength(source, n);
  while (len > 0 && IsTrimBlank(source[len - 1])) --len;
  return CopyRange(target, source, len, size);
}

char* CopyStripped(char* target, const char* source, std::size_t n, std::size_t size) {
  source = OrEmpty(source);
  std::size_t len = CountedLength(source, n);
  while (len > 0 && IsTrimBlank(source[len - 1])) --len;
  std::size_t start = 0;
  while (start < len && IsTrimBlank(source[start])) ++start;
  return CopyRange(target, source + start, len - start, size);
}

char* RemoveQuotes(char* target, const char* source, std::size_t size) {
  if (size == 0) return target;
  source = OrEmpty(source);
  std::size_t out = 0;
  // The room is checked against what was written, so dropped quotes do not use up size. Output
  // never runs ahead of input, so target may be source.
  for (; *source && out + 1 < size; ++source) {
    if (*source != '"' && *source != '\'') target[out++] = *source;
  }
  target[out] = '\0';
  return target;
}

char* TrimQuotesAndBlanks(char* s) {
  if (!s) return s;
  // Blanks before the opening quote are dropped too ("  'abc' " gives abc).
  const char* p = s;
  while (*p && IsTrimBlank(*p)) ++p;
  // At most one opening mark goes, while the loop at the end takes a whole run: ''abc'' becomes
  // 'abc.
  if (*p == '"' || *p == '\'' || *p == '^') ++p;
  while (*p && IsTrimBlank(*p)) ++p;
  const std::size_t len = std::strlen(p);
  // The ranges overlap because the text moves down within its own buffer; len + 1 takes the
  // terminator along.
  std::memmove(s, p, len + 1);
  std::size_t end = len;
  while (end > 0 &&
         (s[end - 1] == ' ' || s[end - 1] == '"' || s[end - 1] == '\'' || s[end - 1] == '^')) {
    --end;
  }
  s[end] = '\0';
  return s;
}

char* UpperCopy(char* target, const char* source, std::size_t size) {
  return MapCopy(target, source, size, AsciiUpper);
}

char* LowerCopy(char* target, const char* source, std::size_t size) {
  return MapCopy(target, source, size, AsciiLower);
}

int CompareStrings(const char* a, const char* b) { return CompareWith(a, b, SameChar); }

int CompareNoCase(const char* a, const char* b) { return CompareWith(a, b, AsciiUpper); }

const char* FindSubstring(const char* text, const char* pattern, bool ignore_case) {
  // An empty text has no match, not even for an empty pattern, which is otherwise found at the
  // first character.
  if (!text || *text == '\0') return nullptr;
  pattern = OrEmpty(pattern);
  for (const char* t = text; *t; ++t) {
    if (StartsWith(t, pattern, ignore_case)) return t;
  }
  return nullptr;
}

int FindSubstringPos(const char* text, const char* pattern, bool ignore_case) {
  const char* found = FindSubstring(text, pattern, ignore_case);
  return found ? static_cast<int>(found - text) + 1 : 0;
}

char* Substring(char* target, const char* source, int start, int length, std::size_t size) {
  source = OrEmpty(source);
  const long len = static_cast<long>(std::strlen(source));
  long first = start;
  // A negative start counts from the end, and one that reaches too far back becomes 0. In "ABCDEF"
  // start -3 with length 2 gives "DE"; start -10 begins at A.
  if (first < 0) first += len;
  if (first < 0) first = 0;
  if (first >= len) return CopyRange(target, "", 0, size);
  long count = length;
  // A negative length, or one running past the end, takes the rest of the source.
  if (count < 0 || first + count > len) count = len - first;
  return CopyRange(target, source + first, static_cast<std::size_t>(count), size);
}

char* RepeatString(char* target, const char* source, int n, std::size_t size) {
  if (size == 0) return target;
  source = OrEmpty(source);
  const std::size_t len = std::strlen(source);
  std::size_t out = 0;
  for (int k = 0; k < n && len > 0 && out + 1 < size; ++k) {
    // The last copy may be partial: "ab" three times into 6 bytes gives "ababa". Source must not
    // overlap target, since memcpy is used.
    const std::size_t take = len < size - 1 - out ? len : size - 1 - out;
    std::memcpy(target + out, source, take);
    out += take;
  }
  target[out] = '\0';
  return target;
}

char* EscapeChars(char* target, const char* source, const char* set, char escape,
                  std::size_t size) {
  if (size == 0) return target;
  source = OrEmpty(source);
  set = OrEmpty(set);
  std::size_t out = 0;
  for (; *source; ++source) {
    const bool escaped = std::strchr(set, *source) != nullptr;
    // With size 4 and the apostrophe in the set, ab' stops after "ab", as the pair and the
    // terminator would need 5 bytes.
    if (out + 1 + (escaped ? 1 : 0) >= size) break;  // never split an escape from its char
    if (escaped) target[out++] = escape;
    target[out++] = *source;
  }
  target[out] = '\0';
  return target;
}

std::size_t AppendWord(char* s, const char* text, std::size_t size) {
  if (!s || size == 0) return 0;
  text = OrEmpty(text);
  std::size_t len = std::strlen(s);
  if (len > size - 1) len = size - 1;
  std::size_t end = len;
  while (end > 0 && IsTrimBlank(s[end - 1])) --end;
  // "AB" with three blanks after it plus "CD" gives "AB CD", while "AB" without blanks gives
  // "ABCD". In a string of blanks alone end is 0, so the text replaces it.
  if (end > 0 && end < len && s[end] == ' ') ++end;  // keep one blank as separator
  for (; *text && end + 1 < size; ++text) s[end++] = *text;
  s[end] = '\0';
  return end;
}

int BreakMessageLines(const char* source, char* target, int width, std::size_t size) {
  if (size == 0) return 0;
  source = OrEmpty(source);
  std::size_t out = 0;
  int lines = 1;
  for (std::size_t i = 0; source[i] && out + 1 < size; ++i) {
    // Two backslashes in the source become one line break, and the extra step skips the second
    // one.
    if (source[i] == '\\' && source[i + 1] == '\\') {
      target[out++] = '\n';
      ++i;
    } else {
      target[out++] = source[i];
    }
    if (target[out - 1] == '\n') ++lines;
  }
  target[out] = '\0';
  // Only a message without any line break is split by width. Each split swaps one blank for a
  // break, so out and later positions stay valid. With width 40, a message of 100 characters is
  // split near 80 and near 40, giving up to three lines.
  if (lines == 1 && width > 0) {
    const auto w = static_cast<std::size_t>(width);
    if (out > 2 * w) BreakNear(target, out, 2 * w);
    if (out > w) BreakNear(target, out, w);
    for (std::size_t i = 0; i < out; ++i) lines += target[i] == '\n' ? 1 : 0;
  }
  return lines;
}

bool IsAllBlank(const char* s) {
  if (!s) return true;
  for (; *s; ++s) {
    if (*s != ' ') return false;
  }
  return true;
}

// The codes are signed character values: -96 is byte 0xA0 and -2 is 0xFE, the set of IsTrimBlank.
// An unsigned 160 is not recognised.
bool IsBlankCode(int code) { return code == ' ' || code == '\t' || code == -96 || code == -2; }

void FillBytes(void* target, long n, int value) {
  // The test also keeps a negative n from turning into a huge size_t. memset stores just the low
  // byte of value.
  if (n > 0) std::memset(target, value, static_cast<std::size_t>(n));
}

float ReadFloatOrdered(const void* bytes, int order) { return ReadOrdered<float>(bytes, order); }
double ReadDoubleOrdered(const void* bytes, int order) { return ReadOrdered<double>(bytes, order); }
std::int32_t ReadIntOrdered(const void* bytes, int order) {
  return ReadOrdered<std::int32_t>(bytes, order);
}
std::int16_t ReadShortOrdered(const void* bytes, int order) {
  return ReadOrdered<std::int16_t>(bytes, order);
}

}  // namespace quob::runtime

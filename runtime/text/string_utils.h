// Small operations on terminated single-byte strings and on numbers stored in
// either byte order. None of them allocates: results go to the caller's buffer.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/missing_value.h"
#include "runtime/text/wildcard_match.h"

namespace quob::runtime {

//! Size of the buffer of a language string value: 255 characters and the terminator.
inline constexpr std::size_t kStringBufferSize = 256;

// Every operation that writes into a caller's buffer takes the buffer's size in
// bytes (256 when not given) and cuts what does not fit; the result is always
// terminated. A null source counts as empty unless said otherwise.

//! Length of the string; 0 for null.
std::size_t StringLength(const char* s);
//! Copy of the source; an empty string for a null source.
char* CopyStringOrEmpty(char* target, const char* source, std::size_t size = kStringBufferSize);
//! At most n characters, always terminated (the target holds n + 1 bytes).
char* CopyStringN(char* target, const char* source, std::size_t n);
//! At most 255 characters, always terminated (the target holds 256 bytes).
char* CopyString255(char* target, const char* source);
//! Exactly n bytes: the source's characters, then zero bytes; no terminator beyond n.
void CopyZeroPadded(char* target, const char* source, std::size_t n);
//! The first n characters (n = 0: all) without trailing blanks (blank, tab, 0xA0, 0xFE).
char* CopyTrimmed(char* target, const char* source, std::size_t n,
                  std::size_t size = kStringBufferSize);
//! As CopyTrimmed, and without leading blanks.
char* CopyStripped(char* target, const char* source, std::size_t n,
                   std::size_t size = kStringBufferSize);
//! The source without any double quote or apostrophe.
char* RemoveQuotes(char* target, const char* source, std::size_t size = kStringBufferSize);
//! In place: one leading quote, apostrophe or '^' and leading blanks dropped; trailing
//! blanks, quotes, apostrophes and carets removed.
char* TrimQuotesAndBlanks(char* s);
//! Upper-cased copy (ASCII letters).
char* UpperCopy(char* target, const char* source, std::size_t size = kStringBufferSize);
//! Lower-cased copy (ASCII letters).
char* LowerCopy(char* target, const char* source, std::size_t size = kStringBufferSize);
//! Case-sensitive comparison: sign of the first difference; null sorts first.
int CompareStrings(const char* a, const char* b);
//! As CompareStrings on upper-cased characters.
int CompareNoCase(const char* a, const char* b);
//! First occurrence of the pattern in the text, or null.
const char* FindSubstring(const char* text, const char* pattern, bool ignore_case);
//! 1-based position of the first occurrence, 0 when absent.
int FindSubstringPos(const char* text, const char* pattern, bool ignore_case);
//! Part of the source: 0-based start (negative counts from the end), length (negative:
//! to the end).
char* Substring(char* target, const char* source, int start, int length,
                std::size_t size = kStringBufferSize);
//! n copies of the source joined (cut to the buffer); empty for n <= 0.
char* RepeatString(char* target, const char* source, int n, std::size_t size = kStringBufferSize);
//! The source with the escape character put before every character of the set.
char* EscapeChars(char* target, const char* source, const char* set, char escape,
                  std::size_t size = kStringBufferSize);
//! Appends the text after the string's last non-blank (keeping one blank separator when
//! there was one); returns the new length.
std::size_t AppendWord(char* s, const char* text, std::size_t size = kStringBufferSize);
//! The message broken into lines ("\\\\" becomes a line break, long single lines are
//! broken at blanks near width and 2 x width); returns the number of lines.
int BreakMessageLines(const char* source, char* target, int width,
                      std::size_t size = kStringBufferSize);
//! True for null, empty or only blanks (0x20).
bool IsAllBlank(const char* s);
//! True for blank, tab, 0xA0 (the code -96) and the start-marker code -2.
bool IsBlankCode(int code);
//! n bytes set to the value; nothing when n <= 0.
void FillBytes(void* target, long n, int value);

//! True for the byte-order codes of the machine's own (little-endian) order: 1 and 4.
inline bool IsNativeByteOrder(int order) { return order == 1 || order == 4; }
//! The float held in 4 stored bytes of the given byte order.
float ReadFloatOrdered(const void* bytes, int order);
//! The double held in 8 stored bytes of the given byte order.
double ReadDoubleOrdered(const void* bytes, int order);
//! The 32-bit integer held in 4 stored bytes of the given byte order.
std::int32_t ReadIntOrdered(const void* bytes, int order);
//! The 16-bit integer held in 2 stored bytes of the given byte order.
std::int16_t ReadShortOrdered(const void* bytes, int order);

//! ASCII upper case of a character (others unchanged).
inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
//! ASCII lower case of a character (others unchanged).
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace quob::runtime

// The 16-character name fields of the language: packed (blank-padded, 16 bytes) and
// terminated (17 bytes) forms, compared without regard to case.
#pragma once
#include <cstddef>

namespace quob::runtime {

//! Characters significant in a name.
inline constexpr std::size_t kNameLength = 16;
//! Size of the terminated form of a name.
inline constexpr std::size_t kNameBufferSize = 17;

//! First 16 characters, blank-padded to 16, no terminator; null gives 16 blanks.
void PackName16(char* field, const char* s);
//! As PackName16, upper-cased.
void PackName16Upper(char* field, const char* s);
//! The integer written with "%ld", packed as by PackName16.
void PackNumber16(char* field, long number);
//! First 16 characters, zero-filled to 16, no terminator; null gives a single zero byte.
void StoreName16(char* field, const char* s);
//! First 16 characters, zero-filled and terminated (17 bytes).
void CopyName16(char* field, const char* s);
//! First 16 characters of the name without trailing blanks, terminated (17 bytes);
//! returns the length.
std::size_t CopyName16Trim(char* target, const char* name);
//! Appends the source after the name's last non-blank within 16 characters; with upper
//! set the field is then upper-cased and blank-padded to 16 (no terminator).
void AppendName16(char* name, const char* source, bool upper);
//! The name followed by the number, cut to 16 characters, terminated (17 bytes);
//! returns the length.
std::size_t NameWithNumber(char* target, const char* name, long number);
//! Equal over 16 characters ignoring case; the end of one name matches a blank in the other.
bool SameName16(const char* a, const char* b);
//! The name matches the pattern ('*' the rest, '?' one character), ignoring case.
bool MatchName16(const char* name, const char* pattern);
//! Byte difference of the first differing characters within 16; 0 when equal.
int CompareName16(const char* a, const char* b);

}  // namespace quob::runtime

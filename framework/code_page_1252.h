// Conversions between the system's single-byte text (code page 1252) and wide text, used
// where text crosses into the window system.
#pragma once
#include <string>
#include <string_view>

namespace quob::framework {

//! The character of one byte of code page 1252; the five bytes the code page leaves
//! undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the control characters of the same number.
char16_t WideOf1252(unsigned char byte);
//! The byte of a character, or '?' when code page 1252 has none for it.
unsigned char NarrowOf1252(char16_t wide);

//! As many bytes as the wide text has characters, each converted by NarrowOf1252.
std::string ToNarrow(std::u16string_view wide);
//! The wide text of a single-byte text, one character per byte.
std::u16string ToWide(std::string_view text);

}  // namespace quob::framework

// Code page 1252 by a fixed table: bytes 0x80 to 0x9F differ from Latin-1, all others
// keep their number.
#include "framework/code_page_1252.h"

#include <array>

namespace quob::framework {

namespace {

// Bytes 0x80 to 0x9F; the undefined ones map to the control character of their number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char16_t WideOf1252(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

unsigned char NarrowOf1252(char16_t wide) {
  if (wide < 0x80 || (wide >= 0xA0 && wide <= 0xFF)) return static_cast<unsigned char>(wide);
  for (std::size_t k = 0; k < kHighControls.size(); ++k)
    if (kHighControls[k] == wide) return static_cast<unsigned char>(0x80 + k);
  return '?';
}

std::string ToNarrow(std::u16string_view wide) {
  std::string out(wide.size(), '\0');
  for (std::size_t k = 0; k < wide.size(); ++k) out[k] = static_cast<char>(NarrowOf1252(wide[k]));
  return out;
}

std::u16string ToWide(std::string_view text) {
  std::u16string out(text.size(), u'\0');
  for (std::size_t k = 0; k < text.size(); ++k) out[k] = WideOf1252(static_cast<unsigned char>(text[k]));
  return out;
}

}  // namespace quob::framework

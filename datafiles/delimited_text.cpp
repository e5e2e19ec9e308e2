// Delimiter rules of the text variants and the check that a file holds text.
#include "datafiles/delimited_text.h"

namespace quob::datafiles {
namespace {

inline constexpr std::size_t kSampleSize = 200;
inline constexpr double kSampleAllowance = 5;

//! The rules of the variants 0 (labeled), 1 (comma separated), 2 (tab separated).
constexpr DelimiterRules kVariantRules[] = {
    {true, false, true},
    {true, false, false},
    {false, true, false},
};

// Length of the valid UTF-8 sequence at bytes[i] (2-4), or 0 when none begins there. A
// sequence cut off by the end of a sample that ended early counts as valid.
std::size_t Utf8Length(const unsigned char* bytes, std::size_t i, std::size_t count) {
  const unsigned char b = bytes[i];
  std::size_t n = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
  if (n == 0) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if (i + k >= count) return count - i;
    if ((bytes[i + k] & 0xC0) != 0x80) return 0;
  }
  return n;
}

}  // namespace

DelimiterRules RulesOfVariant(int variant) {
  return variant >= 0 && variant <= 2 ? kVariantRules[variant] : kVariantRules[0];
}

void ApplyDelimiterRules(TextDataUnitSource& source, int variant) {
  const DelimiterRules rules = RulesOfVariant(variant);
  source.comma_separates = rules.comma_separates;
  source.tab_delimited = rules.tab_delimited;
  source.blank_separates = rules.blank_separates;
}

bool LooksLikeTextBytes(const unsigned char* bytes, std::size_t count, bool ended) {
  double weight = 0;
  for (std::size_t i = 0; i < count;) {
    const unsigned char b = bytes[i];
    if (b > 127) {
      const std::size_t n = Utf8Length(bytes, i, count);
      if (n > 0) {
        i += n;
        continue;
      }
      weight += 0.25;
    } else if (b < 32 && b != '\t' && b != '\n' && b != '\r') {
      weight += 1;
    }
    ++i;
  }
  if (ended) return weight <= static_cast<double>(count / 40);
  return weight <= kSampleAllowance;
}

bool LooksLikeText(runtime::TextSource& source) {
  unsigned char sample[kSampleSize];
  std::size_t count = 0;
  bool ended = false;
  while (count < kSampleSize) {
    const int c = source.ReadChar();
    if (c == runtime::kEndOfInput) {
      ended = true;
      break;
    }
    if (c == runtime::kNoInputNow || c == runtime::kStartMarker) continue;
    sample[count++] = static_cast<unsigned char>(c & 0xFF);
  }
  return LooksLikeTextBytes(sample, count, ended);
}

}  // namespace quob::datafiles

// The delimiter rules of the labeled, comma-separated and tab-separated text variants, and
// the check that a file is text.
#pragma once
#include <cstddef>
#include <cstdint>

#include "datafiles/text_data_source.h"

namespace quob::datafiles {

// Variants of the labeled text reader.
inline constexpr int kVariantLabeled = 0;  //!< PRN: blanks or commas separate
inline constexpr int kVariantComma = 1;    //!< CSV: commas separate
inline constexpr int kVariantTab = 2;      //!< TSD: tabs separate

//! The delimiter rules of one variant.
struct DelimiterRules {
  bool comma_separates;
  bool tab_delimited;
  bool blank_separates;
};
//! The rules of a variant (0, 1 or 2; others read as 0).
DelimiterRules RulesOfVariant(int variant);
//! Gives a token source the rules of a variant.
void ApplyDelimiterRules(TextDataUnitSource& source, int variant);

//! Samples the first characters of a source (raw reads, at most 200) and weighs them: a
//! control character other than tab, line feed and carriage return weighs 1, a byte above
//! 127 weighs 0.25 unless it belongs to a valid UTF-8 sequence. Text when the weight is at
//! most 5 (a short source: at most its length / 40).
bool LooksLikeText(runtime::TextSource& source);
//! The same test over bytes in memory.
bool LooksLikeTextBytes(const unsigned char* bytes, std::size_t count, bool ended);

}  // namespace quob::datafiles

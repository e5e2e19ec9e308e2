// Option words: matching a typed word against an instruction's options, the option
// synonym table, and the position of a word among a choice option's keywords.
#pragma once
#include <cstdint>

#include "interpreter/reader/option_descriptors.h"
#include "runtime/text/text_source.h"

namespace quob::interp {

//! One synonym row: in instruction `instruction`, the typed key stands for `replacement`.
struct OptionAlias {
  int instruction;
  char typed[4];
  char replacement[4];
};

inline constexpr int kOptionAliasCount = 41;

//! The option synonyms, searched in this order.
inline constexpr OptionAlias kOptionAliasTable[kOptionAliasCount] = {
    {101, "SCA", "STA"}, {145, "DIF", "HET"}, {186, "SCA", "STA"}, {46, "WEE", "W"},
    {46, "DAI", "D"},    {46, "SEV", "7"},    {46, "BIW", "B"},    {46, "IRR", "I"},
    {46, "DAY", "DPP"},  {46, "ENT", "PPW"},  {46, "PER", "PPD"},  {46, "YEA", "YPP"},
    {118, "COR", "RES"}, {119, "COR", "RES"}, {120, "DIF", "D"},   {120, "FRA", "D"},
    {127, "MOR", "REG"}, {215, "DEC", "FAC"}, {174, "OUT", "CVO"}, {178, "WHO", "ALL"},
    {121, "SPA", "WID"}, {154, "STA", "DVE"}, {36, "VCV", "CV"},   {217, "DEC", "FAC"},
    {214, "DEC", "FAC"}, {214, "STA", "FRO"}, {171, "VEC", "V"},   {138, "GRO", "CLU"},
    {111, "SPA", "WID"}, {160, "ISI", "CV"},  {160, "OUT", "CVO"}, {160, "SWM", "SW"},
    {136, "OUT", "CVO"}, {44, "QUA", "FRA"},  {150, "EPS", "CVC"}, {150, "OUT", "CVO"},
    {150, "ISI", "CV"},  {143, "OUT", "CVO"}, {216, "DEC", "FAC"}, {179, "WHO", "ALL"}, {117, "DAV", "RAT"},
};

//! The replacement for a typed key of an instruction, or null.
const char* FindOptionAlias(int instruction, const char* word);

//! Position (from 0) of the option whose key equals the word's first three bytes, or -1.
int FindOption(const char* word, std::int64_t count, const std::int64_t* first);

//! Reads an option word into word (4 bytes: its first three letters or digits,
//! upper-cased), finds it among the count options from first (then through the synonyms
//! of the instruction), sets its given flag in records and points cursor at its
//! descriptor. Returns its position; errors 203 (no such option) and 204 (given twice).
int MatchOptionName(runtime::TextSource& source, char* word, int instruction,
                    std::int64_t count, const std::int64_t* first, OptionRecord* records,
                    const std::int64_t** cursor);

//! 1-based position of the text's first three characters (upper-cased) among the choice
//! keywords of a descriptor; -1 when absent or when it is not a choice option.
int ChoiceKeywordIndex(const char* text, const std::int64_t* descriptor);

}  // namespace quob::interp

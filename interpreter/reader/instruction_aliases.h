// The instruction alias table: words and single characters read as other instructions,
// with the text that the alias pushes back after the word.
#pragma once

namespace quob::interp {

//! One alias row.
struct InstructionAlias {
  char typed[4];            //!< typed key; a single character is followed by a blank
  const char* replacement;  //!< key that replaces it
  const char* pushed_back;  //!< text read right after the word, or null
};

inline constexpr int kInstructionAliasCount = 13;

//! The alias rows, searched in this order.
inline constexpr InstructionAlias kInstructionAliasTable[kInstructionAliasCount] = {
    {"EVA", "COM", " [REA]"}, {"IEV", "COM", " [INT]"}, {"CEV", "COM", " [COM]"},
    {"MAT", "COM", nullptr},  {"MEV", "COM", " [REA]"}, {"@ ", "EXE", " "},
    {"{ ", "BEG", " ;"},      {"} ", "END", " ;"},      {"? ", "DIS", " "},
    {"GOT", "BRA", nullptr},  {"MVF", "MVS", nullptr},  {"DOS", "OS", nullptr},
    {"DAV", "RAT", nullptr},
};

//! The row whose typed key equals the first three bytes of a key, or null.
const InstructionAlias* FindInstructionAlias(const char* key);

}  // namespace quob::interp

// The option parser: reads "(option [= value], ...)" after an instruction word into the
// current option block, or into the descriptors' defaults.
#pragma once
#include <cstdint>

namespace quob::runtime {
class TextSource;
}

namespace quob::interp {

//! Parsing modes: fill the option block now, or store the values as new defaults.
inline constexpr int kOptionsExecute = 0;
inline constexpr int kOptionsSetDefaults = 2;

//! Loads the defaults of the count options from first into the current option block, then
//! reads the option list of the current instruction (instruction_number) from the source.
//! Parse errors 201, 202, 203, 204, 205, 207, 208, 209 and 104.
void ParseOptions(runtime::TextSource& source, int instruction_number, std::int64_t count,
                  std::int64_t* first, int mode);

//! 1-based number of the choice of the option being parsed whose keyword equals the
//! text's first three characters (trailing blanks removed, upper-cased); -1 when none.
int OptionChoiceNumber(const char* text);

//! Forgets the option being parsed (reset, tests).
void ResetOptionParser();

}  // namespace quob::interp

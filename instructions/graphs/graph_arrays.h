// The array options of the graph instructions: texts, values, style numbers, tick counts
// or values, and n x 2 tables, with the checks every graph instruction makes of them.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quob::graphinstr {

//! The texts of a VECTOR[STRING] option (empty when not given); error 601 when the array
//! was never dimensioned.
std::vector<std::string> TextArrayOption(int k, bool* given);
//! The values of a REAL (or INTEGER) array option; error 601 when never dimensioned.
std::vector<double> RealArrayOption(int k, bool* given);
//! The values of an INTEGER array option; error 601 when never dimensioned.
std::vector<std::int32_t> IntegerArrayOption(int k, bool* given);

//! Error 605 (needed, 1, 1, available) when an array has fewer elements than needed.
void CheckArrayLength(std::size_t available, std::int64_t needed);

//! A tick option: a most tick count (at least 3), or the tick values themselves.
struct TickOption {
  int most = 9;
  std::vector<double> values;
};
TickOption TickOptionOf(int k, int default_most);

//! The rows of an n x 2 option (a 2-element column is one row when column_as_row); error
//! 601 when never dimensioned, 603 with rows, columns, the word and "Nx2" otherwise.
std::vector<std::array<double, 2>> PairRowsOption(int k, const char* word, bool column_as_row, bool* given);

//! A REAL option that was given (or set by DEFAULT) and is not missing.
bool RealOptionValue(int k, double* value);

}  // namespace quob::graphinstr

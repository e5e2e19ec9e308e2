// The values of array options of the graph instructions: reals, strings and integers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quob::language {
class MATRIX;
}

namespace quob::graphinstr {

//! Every element of a REAL array, column by column; error 601 when it has no data.
std::vector<double> RealArrayValues(language::MATRIX* array);
//! Every element of a STRING array; error 601 when it has no data.
std::vector<std::string> StringArrayValues(language::MATRIX* array);
//! Every element of an INTEGER array; error 601 when it has no data.
std::vector<std::int64_t> IntegerArrayValues(language::MATRIX* array);

}  // namespace quob::graphinstr

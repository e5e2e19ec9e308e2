// The text of a number that reads back to the same double.
#pragma once
#include <cstddef>

namespace quob::datafiles {

//! The shortest decimal text that reads back to exactly the value (fixed or exponent form,
//! whichever is shorter); "NA" for a missing value. The buffer takes at least 32 bytes.
void RoundTripNumber(double value, char* out, std::size_t size);

}  // namespace quob::datafiles

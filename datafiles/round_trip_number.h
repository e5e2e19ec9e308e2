// The text of a number that reads back to the same double.
#pragma once
#include <cstddef>

namespace quob::datafiles {

//! The shortest decimal text that reads back to exactly the value (fixed or exponent form,
//! whichever is shorter); "NA" for a missing value. The buffer takes at least 32 bytes.
void RoundTripNumber(double value, char* out, std::size_t size);

//! A valid value printed with the fixed format (one "%lf" item, with its width and
//! precision), or, when that text does not read back to exactly the value (digits lost
//! below or above the fixed form's reach), the shortest text that does, right-aligned in the
//! same width. The buffer takes at least 64 bytes.
void FixedOrRoundTripNumber(double value, const char* format, int width, char* out, std::size_t size);

}  // namespace quob::datafiles

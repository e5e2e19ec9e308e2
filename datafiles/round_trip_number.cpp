// Shortest round-trip number texts for the text writers.
#include "datafiles/round_trip_number.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "runtime/missing_value.h"
#include "runtime/text/formatter.h"

namespace quob::datafiles {

// Turns doubles into text with std::to_chars, whose form without a precision is the shortest that
// reads back exactly. The fixed-format function tests its own text with strtod and falls back on
// that form when the two values differ.
void RoundTripNumber(double value, char* out, std::size_t size) {
  if (size == 0) return;
  if (!runtime::IsValidValue(value)) {
    std::strncpy(out, "NA", size - 1);
    out[size - 1] = '\0';
    return;
  }
  // One byte is held back because to_chars writes no NUL; a text that does not fit becomes empty.
  const std::to_chars_result end = std::to_chars(out, out + size - 1, value);
  *(end.ec == std::errc() ? end.ptr : out) = '\0';
}

void FixedOrRoundTripNumber(double value, const char* format, int width, char* out, std::size_t size) {
  runtime::FormatString(out, size, format, value);
  if (std::strtod(out, nullptr) == value) return;
  char shortest[32];
  RoundTripNumber(value, shortest, sizeof shortest);
  runtime::FormatString(out, size, "%*s", width, shortest);
}

}  // namespace quob::datafiles

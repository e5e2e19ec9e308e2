// Array options read element by element (error 601 for an array never dimensioned).
#include "instructions/graphs/graph_option_arrays.h"

#include <cstring>

#include "language/matrix.h"

namespace quob::graphinstr {

// Copies an array option into a vector with its own storage, so the result does not depend on the
// array afterwards. Each function takes the data pointer from DataAtLeast and then reads
// ElementCount elements from it.
std::vector<double> RealArrayValues(language::MATRIX* array) {
  const auto* data = static_cast<const double*>(language::MATRIX::DataAtLeast(array, 0));
  return std::vector<double>(data, data + array->ElementCount());
}

std::vector<std::string> StringArrayValues(language::MATRIX* array) {
  const auto* data = static_cast<const char*>(language::MATRIX::DataAtLeast(array, 0));
  std::vector<std::string> out;
  const std::int64_t size = array->ElementSize();
  out.reserve(static_cast<std::size_t>(array->ElementCount()));
  for (std::int64_t k = 0; k < array->ElementCount(); ++k) {
    // Texts lie in slots of size bytes: with size 8, element 2 starts at byte 16. A text that
    // fills its slot needs no NUL, since strnlen stops at the slot's end.
    const char* s = data + k * size;
    out.emplace_back(s, strnlen(s, static_cast<std::size_t>(size)));
  }
  return out;
}

std::vector<std::int64_t> IntegerArrayValues(language::MATRIX* array) {
  const auto* data = static_cast<const std::int64_t*>(language::MATRIX::DataAtLeast(array, 0));
  return std::vector<std::int64_t>(data, data + array->ElementCount());
}

}  // namespace quob::graphinstr

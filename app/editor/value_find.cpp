// The value-find dialog's model.
#include "app/editor/value_find.h"

#include <cctype>
#include <charconv>
#include <string>

#include "runtime/missing_value.h"

namespace quob::editor {

// Writes value only when it returns true, so a refused field leaves the caller's number untouched.
bool ReadFindValue(std::string_view field, double& value) {
  const std::string_view head = field.substr(0, 10);
  // Tested before blanks are trimmed, so the field must be exactly the two letters.
  if (head.size() == 2 && std::toupper(static_cast<unsigned char>(head[0])) == 'N' &&
      std::toupper(static_cast<unsigned char>(head[1])) == 'A') {
    value = runtime::MissingValue();
    return true;
  }
  std::size_t a = 0;
  std::size_t b = field.size();
  while (a < b && std::isspace(static_cast<unsigned char>(field[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(field[b - 1]))) --b;
  // std::from_chars accepts a minus sign but no plus, so the plus is stepped over.
  if (a < b && field[a] == '+') ++a;
  if (a == b) return false;
  // A number begins with a digit or a point (after its sign): no "nan" or "inf".
  const std::size_t lead = field[a] == '-' ? a + 1 : a;
  if (lead >= b || !(std::isdigit(static_cast<unsigned char>(field[lead])) || field[lead] == '.')) return false;
  double read = 0;
  const auto [end, error] = std::from_chars(field.data() + a, field.data() + b, read);
  // The number must fill the whole trimmed field: "12x" stops at the "x" and is refused, as is a
  // value out of range.
  if (error != std::errc() || end != field.data() + b) return false;
  value = read;
  return true;
}

}  // namespace quob::editor

/*
 * Parses numbered lines into a map and looks texts up by number, answering an unknown number with
 * an empty text.
 */
#include "framework/string_table.h"

#include <charconv>

namespace quob::framework {

StringTable StringTable::Parse(std::string_view text) {
  StringTable table;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    int number = 0;
    const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), number);
    // Exactly one space must follow the number: "12 Open" stores "Open" under 12, while "12"
    // alone, "# note" and a number too large for int are skipped.
    if (error != std::errc() || rest == line.data() + line.size() || *rest != ' ') continue;
    table.texts_[number] = std::string(rest + 1, line.data() + line.size());
  }
  return table;
}

std::string StringTable::Text(int number, std::size_t limit) const {
  const auto found = texts_.find(number);
  if (found == texts_.end()) return {};
  return found->second.substr(0, limit);
}

}  // namespace quob::framework

// Filters from the file-type table: "*.*" is every file, each pattern in both letter cases.
#include "framework/choosers/chooser_filters.h"

#include <algorithm>
#include <cctype>

#include "framework/choosers/file_type_table.h"

namespace quob::framework::choosers {
namespace {

// The cast to unsigned char is needed because toupper and tolower are undefined for negative
// values, which a plain char can hold for non-ASCII bytes.
std::string Cased(std::string text, bool upper) {
  for (char& c : text)
    c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c)) : std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Splits the list at each semicolon and drops leading blanks: "*.txt; *.Doc" gives *.txt, *.TXT,
// *.doc, *.DOC. A null list means every file, empty parts are left out, and a pattern without
// letters is added once.
std::vector<std::string> Patterns(const char* list) {
  std::vector<std::string> out;
  const std::string text = list != nullptr ? list : "*.*";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(';', start);
    std::string pattern = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    pattern.erase(0, pattern.find_first_not_of(' '));
    if (pattern == "*.*" || pattern == "*") {
      out.push_back("*");
    } else if (!pattern.empty()) {
      for (bool upper : {false, true}) {
        std::string cased = Cased(pattern, upper);
        if (std::find(out.begin(), out.end(), cased) == out.end()) out.push_back(cased);
      }
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace

ChooserFilters BuildFilters(std::span<const int> types, int selected_type) {
  std::vector<int> codes;
  for (int code : types) {
    // A value below 1 ends the list, so callers can pass a fixed array padded with zeros.
    if (code < 1) break;
    codes.push_back(code);
  }
  if (codes.empty()) codes.push_back(selected_type);
  ChooserFilters result;
  const auto table = GetFileTypeTable();
  bool selected_found = false;
  for (int code : codes) {
    const int row = FileTypeRow(code);
    if (row < 0) continue;
    const FileTypeEntry& entry = table[static_cast<std::size_t>(row)];
    if (result.filters.empty() && entry.default_extension != nullptr) result.default_extension = entry.default_extension;
    if (code == selected_type && !selected_found) {
      // The size before the push is the index this filter will get, so skipped codes do not shift
      // it: codes 5, 99, 7 with 99 unknown and 7 selected give 1. If the selected type is not
      // among them, the index stays 0.
      result.selected = static_cast<int>(result.filters.size());
      selected_found = true;
    }
    result.filters.push_back({code, entry.filter_name != nullptr ? entry.filter_name : "", Patterns(entry.patterns),
                              entry.default_extension != nullptr ? entry.default_extension : ""});
  }
  return result;
}

}  // namespace quob::framework::choosers

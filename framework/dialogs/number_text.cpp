// The number form of dialog items, read in the "C" locale; names of the language.
#include "framework/dialogs/number_text.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "runtime/missing_value.h"

namespace quob::framework::dialogs {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// True when the text is blanks, an optional sign, digits with at most one point, blanks.
bool IsNumberForm(std::string_view text) {
  std::size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
  bool point = false;
  while (i < n && (IsDigit(text[i]) || (text[i] == '.' && !point))) {
    if (text[i] == '.') point = true;
    ++i;
  }
  while (i < n && text[i] == ' ') ++i;
  return i == n;
}

// The value of a text of the number form; a lone sign or point is 0.
double NumberValue(std::string_view text) {
  std::string digits;
  bool negative = false;
  for (char c : text) {
    if (c == '-') negative = true;
    if (IsDigit(c) || c == '.') digits += c;
  }
  if (digits.empty() || digits == ".") return 0;
  if (digits.front() == '.') digits.insert(digits.begin(), '0');
  if (digits.back() == '.') digits.pop_back();
  double value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);  // locale-free
  return negative ? -value : value;
}

}  // namespace

int ParseNumberText(std::string_view text, double& value, double low, double high, bool keep) {
  if (text.find_first_not_of(' ') == std::string_view::npos) {
    if (!keep) value = 0;
    return 1;
  }
  if (!IsNumberForm(text)) return -1;
  value = NumberValue(text);
  if (low != -999 && value < low) return -3;
  if (high != -999 && value > high) return -2;
  return 0;
}

bool ReadMissingValue(std::string_view text, double& value) {
  bool marker = false;
  for (char c : text) {
    if (IsDigit(c)) return false;
    if (c == '.' || c == 'N' || c == 'n') marker = true;
  }
  if (marker) value = runtime::MissingValue();
  return marker;
}

int CheckNameText(std::string_view text, std::string& name) {
  const std::size_t first = text.find_first_not_of(' ');
  name.clear();
  if (first == std::string_view::npos) return 1;
  const std::size_t last = text.find_last_not_of(' ');
  const std::string_view core = text.substr(first, last - first + 1);
  if (core.find(' ') != std::string_view::npos) return -1;
  const char lead = core.front();
  if (!IsLetter(lead) && lead != '%' && lead != '_') return -3;
  for (char c : core) {
    if (!IsLetter(c) && !IsDigit(c) && c != '%' && c != '_' && c != '$') return -2;
    name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return 0;
}

const char* NameMessage(int code) {
  switch (code) {
    case -1:
      return "Blank within Name";
    case -2:
      return "Only Letters, Digits, %, _ and $ Allowed in Name";
    default:
      return "Start Name with Letter, % or _";
  }
}

}  // namespace quob::framework::dialogs

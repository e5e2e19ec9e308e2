/*
 * Reads a typed list of lags into numbers, with kLagTo standing for each TO, and hands such a list
 * to ExpandToRanges to expand the ranges. ParseLagList stops at the first error, showing a message
 * and reporting where it lies; the values then hold only what came before, so ExpandLags belongs
 * after a parse that returned true.
 */
#include "wizards/lag_list.h"

#include <cctype>
#include <cstdlib>

#include "language/predefined_types.h"
#include "language/range_expansion.h"
#include "runtime/application_hooks.h"

namespace quob::wizards {
namespace {

// Returns false so that the parser can refuse in one statement; the position is a 0-based offset
// into the text.
bool Refuse(const char* message, std::size_t position, std::size_t& error_position) {
  runtime::AlertBox(message);
  error_position = position;
  return false;
}

bool IsTo(const std::string& text, std::size_t at, std::size_t length) {
  return length == 2 && std::toupper(static_cast<unsigned char>(text[at])) == 'T' &&
         std::toupper(static_cast<unsigned char>(text[at + 1])) == 'O';
}

}  // namespace

bool ParseLagList(const std::string& text, std::vector<std::int64_t>& values, std::size_t& error_position) {
  static constexpr const char* kMisplaced = "Improperly positioned TO";
  values.clear();
  std::size_t i = 0, last_to_token = 0, token = 0, to_offset = 0;
  bool after_to = false;  // the token before this one was a TO
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    ++token;
    // A second TO must come at least three tokens after the last: 1 TO 3 5 TO 7 has them at 2 and
    // 5 and passes.
    if (IsTo(text, start, i - start)) {
      // A range needs a value of its own before it: 1 TO 3 TO 5 is refused.
      if (token == 1 || (last_to_token > 0 && token - last_to_token < 3)) return Refuse(kMisplaced, start, error_position);
      last_to_token = token;
      to_offset = start;
      after_to = true;
      values.push_back(kLagTo);
      continue;
    }
    const char first = text[start];
    if (!std::isdigit(static_cast<unsigned char>(first)) && first != '+' && first != '-') {
      return Refuse("Need numbers or 'TO' separated by spaces\nThis wizard will not accept variables or expressions",
                    start, error_position);
    }
    // For 5 TO 3 the values hold 5 and kLagTo at this point, so the second from the end is the
    // range's start; equal ends pass.
    const std::int64_t value = std::strtoll(text.c_str() + start, nullptr, 10);
    // A range that runs backwards is refused at its TO.
    if (after_to && values.size() >= 2 && values[values.size() - 2] > value) return Refuse(kMisplaced, to_offset, error_position);
    after_to = false;
    values.push_back(value);
  }
  if (after_to) return Refuse("TO triple not finished", to_offset, error_position);
  return true;
}

std::vector<std::int64_t> ExpandLags(const std::vector<std::int64_t>& values) {
  if (values.empty()) return {};
  return language::ExpandToRanges(language::kTypeInteger, values.data(), static_cast<std::int64_t>(values.size()), false);
}

}  // namespace quob::wizards

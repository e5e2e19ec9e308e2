// Compile-time readers of the instruction definitions: option entries, parameter lists
// and keyword positions, used to build the flat descriptor tables.
#pragma once
#include <bit>
#include <cstdint>

#include "interpreter/reader/instruction_set.h"
#include "language/predefined_types.h"

namespace quob::interp::detail {

//! Stops a constant evaluation: a definition that cannot be read fails to compile.
inline void DefinitionFault() {}

constexpr bool IsKeyChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

constexpr bool KeyEquals(const char* a, const char* b, int length) {
  for (int i = 0; i < length; ++i) {
    if (a[i] != b[i]) return false;
  }
  return b[length] == '\0';
}

//! Position of a keyword in the keyword list (the definition fails when it is absent).
constexpr std::int64_t KeywordIndex(const char* key, int length) {
  for (int i = 0; i < kOptionKeywordCount; ++i) {
    if (KeyEquals(key, kOptionKeywords[i], length)) return i;
  }
  DefinitionFault();
  return -1;
}

//! A type id that a static table may cite (a predefined one).
constexpr std::int64_t CheckedTypeId(std::int64_t id) {
  if (id < 0 || id >= language::kPredefinedTypeCount) DefinitionFault();
  return id;
}

//! Reads an unsigned or signed decimal integer.
constexpr std::int64_t ReadInteger(const char*& p) {
  bool negative = *p == '-';
  if (negative) ++p;
  if (*p < '0' || *p > '9') DefinitionFault();
  std::int64_t value = 0;
  while (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
  return negative ? -value : value;
}

//! Reads a decimal real ("0.5", "-1", "1e-5"), rounded once from exact parts.
constexpr double ReadReal(const char*& p) {
  bool negative = *p == '-';
  if (negative) ++p;
  double mantissa = 0.0;
  int scale = 0;
  while (*p >= '0' && *p <= '9') mantissa = mantissa * 10.0 + (*p++ - '0');
  if (*p == '.') {
    ++p;
    while (*p >= '0' && *p <= '9') {
      mantissa = mantissa * 10.0 + (*p++ - '0');
      --scale;
    }
  }
  if (*p == 'e' || *p == 'E') {
    ++p;
    scale += static_cast<int>(ReadInteger(p));
  }
  double power = 1.0;
  for (int i = 0; i < (scale < 0 ? -scale : scale); ++i) power *= 10.0;
  const double value = scale < 0 ? mantissa / power : mantissa * power;
  return negative ? -value : value;
}

constexpr void SkipBlanks(const char*& p) {
  while (*p == ' ') ++p;
}

//! One option entry read from a definition.
struct OptionEntry {
  const char* key = nullptr;  // not terminated: key_length characters
  int key_length = 0;
  std::int64_t type = 0;           // 0 switch, > 0 type id, -k choice
  std::int64_t default_value = 0;  // the slot-2 word
  const char* choices = nullptr;   // first choice word, for a choice
};

//! Reads the option entry at p (blanks before it skipped); false at the end of the list.
constexpr bool ReadOptionEntry(const char*& p, OptionEntry& entry) {
  SkipBlanks(p);
  if (*p == '\0') return false;
  entry = OptionEntry{};
  entry.key = p;
  while (IsKeyChar(*p)) ++p;
  entry.key_length = static_cast<int>(p - entry.key);
  if (entry.key_length < 1 || entry.key_length > 3) DefinitionFault();
  if (*p == '(') {
    ++p;
    entry.choices = p;
    std::int64_t count = 0;
    for (;;) {
      SkipBlanks(p);
      if (*p == ')') break;
      const char* word = p;
      while (IsKeyChar(*p)) ++p;
      if (p == word) DefinitionFault();
      KeywordIndex(word, static_cast<int>(p - word));
      ++count;
    }
    ++p;
    if (count == 0) DefinitionFault();
    entry.type = -count;
  } else if (*p == ':') {
    ++p;
    entry.type = CheckedTypeId(ReadInteger(p));
    if (entry.type == 0) DefinitionFault();
  }
  if (*p == '=') {
    ++p;
    if (entry.type == language::kTypeReal) {
      entry.default_value = std::bit_cast<std::int64_t>(ReadReal(p));
    } else {
      entry.default_value = ReadInteger(p);
    }
    if (entry.type == 0 && (entry.default_value < 0 || entry.default_value > 2)) DefinitionFault();
    if (entry.type < 0 && (entry.default_value < 0 || entry.default_value > -entry.type)) {
      DefinitionFault();
    }
  }
  if (*p != ' ' && *p != '\0') DefinitionFault();
  return true;
}

//! Slots one option takes: 3, plus one per choice word.
constexpr std::int64_t SlotsOf(const OptionEntry& entry) {
  return 3 + (entry.type < 0 ? -entry.type : 0);
}

//! Number of options and of descriptor slots of a definition's option list.
struct OptionListSize {
  std::int64_t options = 0;
  std::int64_t slots = 0;
};

constexpr OptionListSize SizeOfOptionList(const char* options) {
  OptionListSize size;
  OptionEntry entry;
  while (ReadOptionEntry(options, entry)) {
    ++size.options;
    size.slots += SlotsOf(entry);
  }
  return size;
}

//! Number of parameter type ids in a definition's parameter list.
constexpr std::int64_t CountParameters(const char* p) {
  std::int64_t count = 0;
  for (;;) {
    SkipBlanks(p);
    if (*p == '\0') return count;
    CheckedTypeId(ReadInteger(p));
    ++count;
  }
}

}  // namespace quob::interp::detail

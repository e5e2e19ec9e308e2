// Matching of option words and choice keywords.
#include "interpreter/reader/option_names.h"

#include <cstring>

#include "runtime/errors/error_report.h"

namespace quob::interp {
namespace {

// The first three characters of a text, upper-cased, zero-filled.
void Key3(const char* text, char* key) {
  // Clearing all four bytes keeps the key terminated, because the loop writes at most three.
  std::memset(key, 0, 4);
  for (int i = 0; i < 3 && text[i] != '\0'; ++i) {
    const char c = text[i];
    key[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
}

}  // namespace

const char* FindOptionAlias(int instruction, const char* word) {
  for (const OptionAlias& alias : kOptionAliasTable) {
    if (alias.instruction == instruction && std::strncmp(alias.typed, word, 3) == 0) {
      return alias.replacement;
    }
  }
  return nullptr;
}

int FindOption(const char* word, std::int64_t count, const std::int64_t* first) {
  const std::int64_t* descriptor = first;
  for (std::int64_t i = 0; i < count; ++i) {
    // The comparison stops at a shared terminator, so a short key needs an exact word: "W" does
    // not match "WEE", which instruction 46 reaches through its synonym row.
    if (std::strncmp(OptionKey(descriptor), word, 3) == 0) return static_cast<int>(i);
    descriptor += OptionDescriptorSize(descriptor);
  }
  return -1;
}

int MatchOptionName(runtime::TextSource& source, char* word, int instruction,
                    std::int64_t count, const std::int64_t* first, OptionRecord* records,
                    const std::int64_t** cursor) {
  std::memset(word, 0, 4);
  source.ReadKeyword3(word);
  int error = 203;
  // At most two passes: the word as typed, then its synonym, whose own synonyms are not followed.
  for (bool synonym_tried = false;; synonym_tried = true) {
    const int position = FindOption(word, count, first);
    if (position >= 0) {
      if (records[position].given == 0) {
        // Relies on LoadOptionDefaults having cleared the flags for this statement; a second match
        // then falls through to error 204.
        records[position].given = 1;
        const std::int64_t* descriptor = first;
        for (int i = 0; i < position; ++i) descriptor += OptionDescriptorSize(descriptor);
        *cursor = descriptor;
        return position;
      }
      // A repeated option still gets its synonym tried, and 204 stays the error if that lookup
      // finds nothing.
      error = 204;
    }
    const char* replacement = synonym_tried ? nullptr : FindOptionAlias(instruction, word);
    if (replacement == nullptr) break;
    std::memset(word, 0, 4);
    std::strncpy(word, replacement, 3);
  }
  // After a synonym pass, word holds the replacement, so that is what the error shows.
  runtime::ReportParseError(error, word);
  return -1;
}

int ChoiceKeywordIndex(const char* text, const std::int64_t* descriptor) {
  char key[4];
  Key3(text, key);
  // A switch or typed option counts zero choices, so the loop is skipped and the result is -1.
  const std::int64_t choices = OptionChoiceCount(descriptor);
  for (std::int64_t k = 0; k < choices; ++k) {
    if (std::strncmp(OptionKeyword(descriptor[kOptionChoiceSlot + k]), key, 3) == 0) {
      return static_cast<int>(k + 1);
    }
  }
  return -1;
}

}  // namespace quob::interp

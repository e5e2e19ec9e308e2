// Instruction lookup and the second look at RET and END.
#include "interpreter/reader/instruction_lookup.h"

#include <cstring>

#include "interpreter/reader/instruction_aliases.h"
#include "runtime/errors/error_report.h"

namespace quob::interp {
namespace {

constexpr int kBlockReturn = 16;
constexpr int kBlockEnd = 18;
constexpr int kResetInstruction = 41;
constexpr int kReturnInstruction = 72;
constexpr int kEndSystemInstruction = 173;

CurrentInstructionState current_instruction;

// Keeps index one below number. The key is left alone, so after END(RESET) the number is 41 while
// the key still reads END.
void SetCurrentNumber(int number) {
  current_instruction.number = number;
  current_instruction.index = number - 1;
}

// Reads the key of the word, or one of the characters that stand alone as a key.
void ReadInstructionKey(runtime::TextSource& source, char* key) {
  // Peeking reports letters and digits as one class, not as the character itself. A symbol is
  // returned as itself and must then be consumed explicitly.
  const int c = source.PeekAfterBlanks();
  if (c == '?' || c == '@' || c == '{' || c == '}') {
    source.GetChar();
    key[0] = static_cast<char>(c);
    // The blank is part of the key: the alias rows spell these symbols as "? " or "{ ", and the
    // comparison covers three bytes including the terminator.
    key[1] = ' ';
  } else if (c == runtime::kLetterOrDigit) {
    source.ReadKeyword3(key);
  } else {
    runtime::ReportParseError(302);
  }
}

}  // namespace

CurrentInstructionState& CurrentInstruction() { return current_instruction; }

void ResetCurrentInstruction() { current_instruction = CurrentInstructionState{}; }

int FindInstructionNumber(const char* key) {
  const auto table = InstructionTable();
  // The comparison stops at a terminator, so a two-letter key such as OS matches only a row that
  // is also two letters long.
  for (int i = 0; i < kInstructionCount; ++i) {
    if (std::strncmp(table[static_cast<std::size_t>(i)].key, key, 3) == 0) return i + 1;
  }
  return 0;
}

InstructionRow LookupInstruction(runtime::TextSource& source, int interpreter_mode) {
  // Clearing first means that a lookup ending in error 301 or 302 leaves number 0 instead of the
  // previous instruction.
  ResetCurrentInstruction();
  char key[8] = {};
  ReadInstructionKey(source, key);
  if (const InstructionAlias* alias = FindInstructionAlias(key)) {
    // strncpy writes no terminator after three letters, so the cleared buffer provides it. For
    // example, MEV becomes COM and " [REA]" is pushed back, to be read as if typed after COM.
    std::memset(key, 0, sizeof key);
    std::strncpy(key, alias->replacement, 3);
    if (alias->pushed_back != nullptr) source.PushString(alias->pushed_back);
  }
  const int number = FindInstructionNumber(key);
  if (number == 0) runtime::ReportParseError(301, key);
  SetCurrentNumber(number);
  std::memcpy(current_instruction.key, key, sizeof key);
  if (number == kBlockReturn || number == kBlockEnd) CheckBlockEnd(source, interpreter_mode);
  // The row is fetched by the current number, not the local one, because CheckBlockEnd may have
  // changed it.
  return InstructionRowOf(current_instruction.number);
}

void CheckBlockEnd(runtime::TextSource& source, int interpreter_mode) {
  if (current_instruction.number == kBlockReturn) {
    if (interpreter_mode != kModeCompiling) SetCurrentNumber(kReturnInstruction);
    return;
  }
  if (current_instruction.number != kBlockEnd) return;
  // Only the very next character is looked at, with no blanks skipped, so the parenthesis must
  // touch END. A "}" pushes back " ;" and therefore always takes the plain block-end path.
  const int c = source.GetChar();
  source.UngetChar(c);
  if (c != '(') {
    if (interpreter_mode != kModeCompiling) runtime::ReportError(121, "END or }");
    return;
  }
  source.GetChar();
  if (source.PeekAfterBlanks() != runtime::kLetterOrDigit) runtime::ReportParseError(206);
  char word[8] = {};
  source.ReadKeyword3(word);
  if (std::strcmp(word, "SYS") == 0) {
    SetCurrentNumber(kEndSystemInstruction);
  } else if (std::strcmp(word, "RES") == 0) {
    SetCurrentNumber(kResetInstruction);
  } else {
    runtime::ReportParseError(203, word);
  }
  source.SkipLine(true);
  // The newline is put back so that whatever reads next still finds the end of the statement.
  source.UngetChar('\n');
}

bool ReadsOwnText(int number) {
  constexpr int kOwnText[] = {23, 29, 30, 31, 39, 55};
  for (int n : kOwnText)
    if (n == number) return true;
  return false;
}

}  // namespace quob::interp

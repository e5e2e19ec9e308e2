// Disassembler for expression code.
#include "interpreter/expression/expr_disassembler.h"

#include <cstdio>

#include "interpreter/expression/builtin_table.h"
#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/opcodes.h"

namespace quob::interp {
namespace {

// Walks a code record from the word behind the header up to the end opcode and turns each record
// into text. Record decodes one record and returns the index of the next, so both listings share
// it and differ only in how they join the texts. The leaf spans behind the end opcode are not
// listed.
constexpr const char* kMnemonics[kOpFix + 1] = {
    "END",  "NOP",  "SEP",   "REAL",  "INT",  "STR",   "TYPED", "LOCAL", "LADDR", "ELREF",
    "MLIT", "MSET", "ENTRY", "ELEMS", "LABEL", "NOP15", "FETCH", "DROP",  "KEEP",  "FRML",
    "NOP20", "BLOCK", "ENDBLOCK", "NOP23", "CALL", "NOP25", "NOP26", "%IF", "%DO", "%",
    "%LABEL", "%DEFINED", "%CHECKNAME", "%PTR", "%DEREF", "FLOAT", "FIX"};

// One record at words[i]: its text; returns the index behind it.
std::int64_t Record(const std::int64_t* words, std::int64_t i, std::int64_t end, std::string* out) {
  const auto op = static_cast<std::int32_t>(words[i]);
  char text[128];
  if (op == kOpPushReal) {
    std::snprintf(text, sizeof text, "REAL %.17g", RealOperand(words[i + 1]));
  } else if (op == kOpPushString) {
    // A text longer than the 127 characters that fit is cut in the listing; the step to the next
    // record is taken from the words, so it stays right.
    std::snprintf(text, sizeof text, "STR \"%.*s\"", static_cast<int>(StringOperand(words, i).size()),
                  StringOperand(words, i).data());
  } else if (op >= 0 && op <= kOpFix) {
    std::string s = kMnemonics[op];
    // RecordWords counts the opcode too. Keys 27 to 36 also have built-in rows, but this branch
    // comes first and prints them with their operands.
    const std::int64_t n = RecordWords(op) - 1;
    for (std::int64_t k = 1; k <= n && i + k < end; ++k) {
      s += ' ';
      s += std::to_string(words[i + k]);
    }
    std::snprintf(text, sizeof text, "%s", s.c_str());
  } else if (const BuiltinFunctionRow* row = BuiltinRowOfKey(op)) {
    std::snprintf(text, sizeof text, "%s(%d)", row->name, op);
  } else {
    std::snprintf(text, sizeof text, "KEY %d", op);
  }
  *out = text;
  // A string's length varies, so its byte count is passed along.
  return i + RecordWords(op, op == kOpPushString ? words[i + 1] : 0);
}

}  // namespace

std::string Disassemble(const std::int64_t* code) {
  std::string listing;
  const std::int64_t end = code[kHeaderEnd];
  for (std::int64_t i = kHeaderWords; i < end;) {
    std::string line;
    const std::int64_t next = Record(code, i, end, &line);
    listing += std::to_string(i) + ": " + line + "\n";
    i = next;
  }
  return listing;
}

std::string DisassembleCompact(const std::int64_t* code) {
  std::string listing;
  const std::int64_t end = code[kHeaderEnd];
  for (std::int64_t i = kHeaderWords; i < end;) {
    std::string line;
    i = Record(code, i, end, &line);
    if (!listing.empty()) listing += " | ";
    listing += line;
  }
  return listing;
}

}  // namespace quob::interp

// Instruction records of statements kept for the runner.
#include "estimation/statement_record.h"

#include <cstring>

#include "interpreter/blocks/block_compiler.h"
#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/reader/interpreter_state.h"
#include "runtime/text/text_source.h"

namespace quob::estimation {

// Captures a statement's raw text and stores it as words in the compiled code, so that the
// statement can be run from its record later.
std::string ReadRestOfStatement(runtime::TextSource& source) {
  std::string text;
  int quote = 0;
  for (;;) {
    const int ch = source.GetChar();
    if (ch == runtime::kEndOfInput || ch == '\n' || ch == '\r' || (ch == ';' && quote == 0)) {
      // The terminator goes back to the source for the caller to read. A line end stops the text
      // even inside quotes; a semicolon does not.
      if (ch != runtime::kEndOfInput) source.UngetChar(ch);
      return text;
    }
    if (quote == 0 && (ch == '"' || ch == '\'')) quote = ch;
    else if (ch == quote) quote = 0;
    if (ch >= 0) text.push_back(static_cast<char>(ch));
  }
}

void EmitStatementRecord(interp::CompilerStatus& c, int number, const std::string& text) {
  // The extra word leaves at least one zero byte after the text: 7 characters take 1 word, 8 take
  // 2.
  const auto words = static_cast<std::int64_t>(text.size()) / 8 + 1;
  c.Emit(number);
  c.Emit(words);
  const std::int64_t at = c.Size();
  c.code.resize(static_cast<std::size_t>(at + words), 0);
  std::memcpy(c.code.data() + at, text.data(), text.size());
}

bool CompilingBlock() {
  return interp::GetInterpreterState().mode == interp::kModeCompiling && interp::CurrentCompiler() != nullptr;
}

}  // namespace quob::estimation

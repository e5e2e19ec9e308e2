// The OS instruction: the command is the program's own text, so running it is the job;
// it is split into words and started directly, never handed to a shell.
#include "app/outside_command_instruction.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/outside_command.h"
#include "interpreter/blocks/block_compiler.h"
#include "interpreter/instructions/dispatcher_instructions.h"
#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_values.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/predefined_types.h"
#include "runtime/text/formatter.h"
#include "runtime/text/text_source.h"

namespace quob::app {
namespace {

// Options of OS, in the order of its option list (CAP is accepted and not read).
enum OsOption { kOsCapture = 0, kOsWait = 1, kOsFolder = 2 };

constexpr int kOsInstruction = 64;
constexpr std::int64_t kTextExpression = 432;  // a bare word, a quoted string or &name
constexpr int kSingleContext = 0;

bool EndsLine(int c) {
  return c == '\n' || c == '\r' || c == runtime::kEndOfInput || c == runtime::kNoInputNow;
}

// The statement's text up to its end, which is left unread: a line end, or a ';' outside
// quotes. Inside quotes a '$' is text, not the continuation mark. Trailing blanks are dropped.
std::string RestOfStatement(runtime::TextSource& source) {
  std::string text;
  int quote = 0;
  const bool continuation = source.Continuation();
  for (int c = source.GetChar();; c = source.GetChar()) {
    if (EndsLine(c) || (c == ';' && quote == 0)) {
      if (c != runtime::kEndOfInput) source.UngetChar(c);
      break;
    }
    if (quote == 0 && (c == '"' || c == '\'')) quote = c;
    else if (c == quote) quote = 0;
    source.SetContinuation(quote == 0 && continuation);
    text += c == runtime::kStartMarker ? ' ' : static_cast<char>(c);
  }
  source.SetContinuation(continuation);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

// The command: its text (for the message of a failed start) and its words.
struct OutsideCommand {
  std::string text;
  std::vector<std::string> words;
};

void AddWords(std::vector<std::string>& words, std::vector<std::string> more) {
  for (std::string& word : more) words.push_back(std::move(word));
}

// The command line: the rest of the statement. A leading quoted string or &name is read as
// a text expression (its value, not its quotes, starts the line); the text after it follows.
// The words of a quoted string are split as the program's own text is; those of an &name
// value at blanks alone, its quote marks kept as characters: a value (a file name read from
// outside, say) never regroups the words of the command.
OutsideCommand ReadCommand(runtime::TextSource& source) {
  OutsideCommand command;
  if (interp::AtStatementEnd(source)) return command;
  const int first = source.PeekNonBlank();
  if (first == '"' || first == '\'' || first == '&') {
    interp::ReadOneParameter(source, kTextExpression, kSingleContext, 0);
    const interp::ParameterBlock& block = interp::CurrentParameters();
    const interp::ParameterRecord& record = block.Record(block.Count());
    if (record.type == language::kTypeString && record.Object() != nullptr)
      command.text = static_cast<const char*>(record.Object());
    command.words = first == '&' ? SplitValueWords(command.text) : SplitCommandWords(command.text);
    if (interp::AtStatementEnd(source)) return command;
    command.text += ' ';
  }
  const std::string rest = RestOfStatement(source);
  command.text += rest;
  AddWords(command.words, SplitCommandWords(rest));
  return command;
}

// While a block is compiled the statement (options included) is kept as an instruction
// record; the runner reads its options and dispatches it again with the record's text.
void KeepAsRecord(runtime::TextSource& source) {
  interp::CompilerStatus* c = interp::CurrentCompiler();
  if (c == nullptr) return;
  const std::string text = RestOfStatement(source);
  const auto words = static_cast<std::int64_t>(text.size()) / 8 + 1;
  c->Emit(kOsInstruction);
  c->Emit(words);
  const std::int64_t at = c->Size();
  c->code.resize(static_cast<std::size_t>(at + words), 0);
  std::memcpy(c->code.data() + at, text.data(), text.size());
}

const char* FolderText() { return interp::OptionText(kOsFolder); }

}  // namespace

void InstrOSBody() {
  runtime::TextSource& source = interp::StatementSource();
  if (interp::GetInterpreterState().mode == interp::kModeCompiling) return KeepAsRecord(source);
  OutsideCommand command = ReadCommand(source);
  const bool wait = interp::OptionSwitch(kOsWait);
  errno = 0;
  bool started = false;
  if (command.text.size() > kCommandLineLength) errno = E2BIG;
  else started = RunCommandWords(std::move(command.words), FolderText(), wait);
  if (!started) runtime::FormatOutput("###CreateProcess on %s failed (%d).\n", command.text.c_str(), errno);
}

void InstallOutsideCommandInstruction() {
  interp::GetDispatcherInstructionHooks().outside_command = &InstrOSBody;
}

}  // namespace quob::app

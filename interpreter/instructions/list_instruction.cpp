// LIST at top level, compiled into a block, and run from the block.
#include "interpreter/instructions/list_instruction.h"

#include <vector>

#include "interpreter/blocks/block_compiler.h"
#include "interpreter/blocks/compiled_runner.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/expression_compiler.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "language/predefined_types.h"
#include "language/range_expansion.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/text_source.h"

namespace quob::interp {
namespace {

// Turns "index = values" into the address of the index and a list of integers in the shared LIST
// state, by a route that the interpreter mode selects. At top level each piece is compiled and
// evaluated at once; while a block is compiled the same pieces are emitted into it; when the block
// runs they are evaluated from its words in the same order. Compilation goes through one shared
// code buffer and results come back in a shared slot, so each piece must be used before the next
// is compiled. Both evaluating routes end in Store.
constexpr int kIncomplete = 303;
constexpr int kMissingEquals = 105;
constexpr int kUnreadableExpression = 620;
constexpr int kNotAvailable = 308;
constexpr int kListNumber = 39;
constexpr int kIndexContext = 2;  // the index ends at "="
constexpr int kValueContext = 0;
constexpr std::int64_t kAddressMode = 3;
constexpr std::int64_t kElementOrArrayMode = 8;

// Marks the codes that LIST compiled itself, after its instruction record.
constexpr std::int64_t kCompiledListMark = 0x4C4953545F494E31;

std::int64_t Descriptor(std::int64_t mode) {
  return language::GetTypeTable().Intern(language::kCatDescriptor, mode, language::kTypeInteger);
}

// The code is left in SharedCodeBuffer, not returned, so the caller must run, copy or emit it
// before calling again.
void Compile(runtime::TextSource& source, std::int64_t type, int context) {
  if (!GlobalExpressionCompiler().Compile(type, context, &source)) runtime::ReportParseError(kUnreadableExpression);
}

// The vector is static: the next call overwrites what the returned reference shows, so a caller
// that needs the code longer copies it.
const std::vector<std::int64_t>& CompiledCode() {
  static std::vector<std::int64_t> code;
  const CodeBuffer& buffer = SharedCodeBuffer();
  code.assign(buffer.Data(), buffer.Data() + buffer[kHeaderLength]);
  return code;
}

// Adds the values of one evaluated item: each of several values, or the one value.
void CollectValues(std::int64_t type, std::vector<std::int64_t>& values) {
  // Any type but the element list means one value in the result slot. A REAL is cut toward zero:
  // 2.9 gives 2 and -2.9 gives -2.
  if (type != kTypeElementList) {
    const EvalSlot* slot = ResultSlot();
    values.push_back(type == language::kTypeReal ? static_cast<std::int64_t>(slot->real) : slot->integer);
    return;
  }
  EvalSlot element{};
  while (TakeArrayElement(&element))
    values.push_back(element.type == language::kTypeReal ? static_cast<std::int64_t>(element.real) : element.integer);
}

std::int64_t EvaluateCode(std::int64_t* code) {
  std::int64_t type = 0;
  EvalExpr(&type, code);
  return type;
}

// Expands TO ranges and makes the values the LIST state of the index.
void Store(std::int64_t* index, const std::vector<std::int64_t>& values) {
  // InstrLIS has cleared the index by now, so an error raised in the expansion leaves the state
  // without one. 1 TO 4 is stored as 1, 2, 3, 4.
  ListIndexState& list = GetListIndexState();
  list.values = language::ExpandToRanges(language::kTypeInteger, values.data(),
                                         static_cast<std::int64_t>(values.size()), false);
  list.index = index;
}

void ReadEquals(runtime::TextSource& source) {
  if (source.PeekNonBlank() != '=') runtime::ReportParseError(kMissingEquals);
  source.GetChar();
}

void ListAtTopLevel(runtime::TextSource& source) {
  Compile(source, Descriptor(kAddressMode), kIndexContext);
  EvaluateCode(SharedCodeBuffer().Data());
  // Taken out before the values are compiled, since they reuse both the buffer and the result
  // slot.
  auto* index = static_cast<std::int64_t*>(ResultSlot()->address);
  ReadEquals(source);
  std::vector<std::int64_t> values;
  values.reserve(50);
  while (!AtStatementEnd(source)) {
    Compile(source, Descriptor(kElementOrArrayMode), kValueContext);
    std::vector<std::int64_t> code = CompiledCode();
    CollectValues(EvaluateCode(code.data()), values);
  }
  Store(index, values);
}

// Inside a block: an empty instruction record, the mark, the index code, each value's code, 0.
void CompileList(runtime::TextSource& source) {
  CompilerStatus* block = CurrentCompiler();
  if (block == nullptr) runtime::ProgramBug(__FILE__, __LINE__);
  // Compiled before the record is emitted, so an unreadable index raises its error with nothing
  // yet added to the block.
  Compile(source, Descriptor(kAddressMode), kIndexContext);
  block->Emit(kListNumber);
  block->Emit(1);
  block->Emit(0);
  block->Emit(kCompiledListMark);
  block->EmitExpression();
  ReadEquals(source);
  while (!AtStatementEnd(source)) {
    Compile(source, Descriptor(kElementOrArrayMode), kValueContext);
    block->EmitExpression();
  }
  // The 0 can end the list because every piece starts with its own length in words, which is not
  // 0.
  block->Emit(0);
}

void RunCompiledList() {
  CompiledSource* running = TopCompiled();
  // The pc must stand on the mark, just past the instruction record; a record without it is
  // refused with error 308.
  if (running == nullptr || running->section->Word(running->pc) != kCompiledListMark)
    runtime::ReportError(kNotAvailable, "LIST");
  std::vector<std::int64_t>& words = running->section->words;
  ++running->pc;
  std::int64_t* code = words.data() + running->pc;
  // The length counts from the piece's first word: with pc at 10 and a length of 6, the next piece
  // starts at 16.
  running->pc += code[0];
  EvaluateCode(code);
  auto* index = static_cast<std::int64_t*>(ResultSlot()->address);
  std::vector<std::int64_t> values;
  while (words[static_cast<std::size_t>(running->pc)] != 0) {
    code = words.data() + running->pc;
    running->pc += code[0];
    CollectValues(EvaluateCode(code), values);
  }
  // Steps over the closing 0, so the block goes on with the word after this LIST.
  ++running->pc;
  Store(index, values);
}

}  // namespace

void InstrLIS() {
  const int mode = GetInterpreterState().mode;
  // A LIST that fails leaves no index behind. Compiling one does not execute it, so the current
  // state stays.
  if (mode != kModeCompiling) GetListIndexState().index = nullptr;
  // Handled before the statement source is asked for, because a running block supplies words and
  // not text.
  if (mode == kModeRunning) {
    RunCompiledList();
    return;
  }
  runtime::TextSource& source = StatementSource();
  if (AtStatementEnd(source)) runtime::ReportParseError(kIncomplete, "Syntax: LIST index = list of values");
  if (mode == kModeCompiling) CompileList(source);
  else ListAtTopLevel(source);
}

}  // namespace quob::interp

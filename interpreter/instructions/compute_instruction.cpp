// COMPUTE at top level, inside a block being compiled, and when such a block runs.
#include "interpreter/instructions/compute_instruction.h"

#include "interpreter/blocks/block_compiler.h"
#include "interpreter/blocks/compiled_code.h"
#include "interpreter/blocks/compiled_runner.h"
#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/expression_compiler.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/reader/interpreter_state.h"
#include "language/predefined_types.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/text_source.h"

namespace quob::interp {
namespace {

constexpr int kStatementContext = 1;  // the expression runs to the end of the statement
constexpr int kUnreadableExpression = 620;

// Evaluates the expression code at the running block's program counter and moves past it.
void EvaluateAtProgramCounter() {
  CompiledSource* running = TopCompiled();
  if (running == nullptr) runtime::ProgramBug(__FILE__, __LINE__);
  std::int64_t* code = running->section->words.data() + running->pc;
  running->pc += code[0];
  std::int64_t type = 0;
  EvalExpr(&type, code);
}

}  // namespace

void InstrCOM() {
  InterpreterState& state = GetInterpreterState();
  if (state.mode == kModeRunning) {
    EvaluateAtProgramCounter();
    return;
  }
  runtime::TextSource& source = StatementSource();
  if (!GlobalExpressionCompiler().Compile(language::kTypeAny, kStatementContext, &source))
    runtime::ReportParseError(kUnreadableExpression);
  if (state.mode == kModeCompiling) {
    CompilerStatus* block = CurrentCompiler();
    if (block == nullptr) runtime::ProgramBug(__FILE__, __LINE__);
    block->Emit(kRecExpression);
    block->EmitExpression();
    return;
  }
  std::int64_t type = 0;
  EvalExpr(&type, SharedCodeBuffer().Data());
}

}  // namespace quob::interp

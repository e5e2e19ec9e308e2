// Fixture of the block compiler and runner tests: programs read from text in memory and
// run as the interpreter's loop runs them (statement step, compile loop, runner).
#pragma once
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "interpreter/blocks/block_compiler.h"
#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/blocks/compiled_runner.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/instructions/interpreter_handlers.h"
#include "interpreter/reader/instruction_lookup.h"
#include "language/type_table.h"
#include "interpreter/blocks/declarations.h"
#include "interpreter/reader/option_descriptors.h"
#include "interpreter/reader/option_parser.h"
#include "interpreter/reader/parameter_descriptors.h"
#include "interpreter/testing/program_test_util.h"
#include "language/symbol_table.h"

namespace quob::interp::testing {

using Ints = std::vector<std::int64_t>;
using Errors = std::vector<int>;

//! A program with the values it prints and the error numbers it reports.
struct ProgramCase {
  const char* name;
  const char* program;
  Ints printed;
  Errors errors;
};


//! Program text that ends (-1) after its last character.
class ProgramText : public runtime::TextSource, public runtime::ETempObject {
 public:
  explicit ProgramText(std::string text) : text_(std::move(text)) {}
  int ReadChar() override {
    if (!started_) {
      started_ = true;
      return runtime::kStartMarker;
    }
    if (at_ >= text_.size()) return runtime::kEndOfInput;
    return runtime::CharCodeOf(static_cast<unsigned char>(text_[at_++]));
  }
  bool AtEnd() override { return at_ >= text_.size(); }
  // ";" and the start marker end a statement, as in a unit source.
  bool EndsStatement(int c) override { return c == ';' || c == runtime::kStartMarker; }
  int Translate(int c) override { return EndsStatement(c) ? '\n' : c; }

 private:
  std::string text_;
  std::size_t at_ = 0;
  bool started_ = false;
};

//! A program run: the first parameter of every PRINT, the errors raised, what was printed.
struct BlockRun {
  std::vector<std::int64_t> printed;  //!< PRINT's first parameter (INTEGER, or REAL truncated)
  std::vector<double> reals;          //!< the same as reals
  std::vector<int> errors;            //!< numbers of the errors, in order
};

inline constexpr int kCOM = 29;  // COMPUTE: reads its own text

//! A stand-in COMPUTE for these tests: the expressions of the rest of the statement are
//! evaluated at top level and become expression records while a block is compiled.
inline void ComputeHandler() {
  runtime::TextSource& source = StatementSource();
  while (!AtStatementEnd(source)) {
    if (source.PeekNonBlank() == ',') source.GetChar();
    if (!GlobalExpressionCompiler().Compile(0, 5, &source)) runtime::ReportParseError(302);
    if (GetInterpreterState().mode == kModeCompiling) {
      CurrentCompiler()->Emit(kRecExpression);
      CurrentCompiler()->EmitExpression();
      continue;
    }
    std::int64_t type = 0;
    EvalExpr(&type, SharedCodeBuffer().Data());
  }
  source.SkipStatement();
}

//! An instruction with one parameter read as a value of any type, whose handler the tests
//! replace with the recording one; programs write it as "print". 0 when none is left.
inline int RecorderInstruction() {
  const language::TypeTable& types = language::GetTypeTable();
  for (int n = kFirstDispatchedRow; n <= kInstructionCount; ++n) {
    if (ReadsOwnText(n) || BlockInstructionReadsOwnText(n)) continue;
    // A key that an earlier row also has (END, RET) is not looked up as this instruction.
    if (FindInstructionNumber(InstructionRowOf(n).key) != n) continue;
    const auto d = ParameterDescriptorsOf(n);
    if (d.size() != 1 || types.Category(d[0]) != language::kCatDescriptor) continue;
    const language::TypeTriple t = types.Triple(d[0]);
    if (t.element == 0 && t.extra == language::kTypeAny) return n;
  }
  return 0;
}

class BlockTest : public ParseTest {
 protected:
  void SetUp() override {
    ParseTest::SetUp();
    ResetInstructionHandlers();
    InstallBuiltinBodies();
    recorder_ = RecorderInstruction();
    ASSERT_NE(recorder_, 0);
    RegisterInstructionHandler(recorder_, &RecordingHandler);
    RegisterInstructionHandler(kCOM, &ComputeHandler);
    InstallBlockInstructionHandlers();
    InstallCompiledFunctionRunner();
    SeenInstructions().clear();
    GetInterpreterState().mode = kModeTopLevel;
    GetInterpreterState().discard = false;
  }
  void TearDown() override {
    ResetCompiledSources();
    GetInterpreterState().mode = kModeTopLevel;
    DiscardCompilers();
    ResetInstructionHandlers();
    ParseTest::TearDown();
  }

  //! One top-level statement as the statement step runs it, with the block compiler wired in.
  static void TopLevelStatement(runtime::TextSource& source) {
    const int first = source.NextStatement();
    if (first == runtime::kEndOfInput) {
      GetInterpreterState().end_of_input = true;
      return;
    }
    source.SetContinuation(true);
    const bool previous_case = source.SetUpperCase(true);
    InstructionRow row = LookupInstruction(source, GetInterpreterState().mode);
    source.SetUpperCase(previous_case);
    if (StartBlockCompiler(source)) return;
    const CurrentInstructionState looked_up = CurrentInstruction();
    if (!BlockInstructionReadsOwnText(looked_up.number) && looked_up.number != kCOM) {
      ParseOptions(source, looked_up.number, row.option_count, FirstOptionDescriptor(looked_up.number),
                   kOptionsExecute);
      if (!ReadParameters(source, ParameterDescriptorsOf(looked_up.number))) source.SkipStatement();
    }
    CurrentInstruction() = looked_up;
    runtime::TextSource* previous = SetStatementSource(&source);
    try {
      DispatchInstruction();
    } catch (int) {
      SetStatementSource(previous);
      throw;
    }
    SetStatementSource(previous);
  }

  //! Runs each case from a fresh interpreter state (prefix before its program) and checks
  //! the errors and values it gave; with no_compiled_left, also that no compiled source is left.
  void ExpectCases(std::span<const ProgramCase> cases, const std::string& prefix = "",
                   bool no_compiled_left = false) const {
    for (const ProgramCase& c : cases) {
      SCOPED_TRACE(c.name);
      ResetInterpreter(false);
      const BlockRun r = RunProgram(prefix + c.program);
      EXPECT_EQ(r.errors, c.errors);
      EXPECT_EQ(r.printed, c.printed);
      if (no_compiled_left) {
        EXPECT_EQ(CompiledDepth(), 0);
      }
    }
  }

  //! Runs the program to its end; an error costs the rest of its statement (or, while
  //! compiling, that statement's code) and the run goes on.
  BlockRun RunProgram(const std::string& program) const {
    // "print" stands for the recording instruction.
    std::string text = program;
    const std::string key = InstructionRowOf(recorder_).key;
    for (std::size_t at = text.find("print "); at != std::string::npos; at = text.find("print ", at + 1))
      text.replace(at, 6, key + "    ");
    ProgramText source(text);
    InterpreterState& state = GetInterpreterState();
    state.end_of_input = false;
    SeenInstructions().clear();
    BlockRun run;
    for (int guard = 0; guard < 100000 && !state.end_of_input; ++guard) {
      runtime::LastErrorNumber = 0;
      try {
        if (state.mode == kModeCompiling)
          CompileLoop(source);
        else if (state.mode == kModeRunning)
          RunCompiledCode(false);
        else
          TopLevelStatement(source);
      } catch (int) {
        runtime::ClearCleanupHandlers();
        run.errors.push_back(static_cast<int>(runtime::LastErrorNumber));
        if (state.mode == kModeCompiling) {
          state.discard = true;
          source.SkipStatement();
        } else {
          ResetCompiledSources();
          source.SkipStatement();
        }
      }
    }
    for (const Seen& seen : SeenInstructions()) {
      const SeenValue v = seen.parameters.empty() ? SeenValue{} : seen.parameters[0];
      const double real = v.type == language::kTypeReal ? v.real : static_cast<double>(v.integer);
      run.printed.push_back(static_cast<std::int64_t>(real));
      run.reals.push_back(real);
    }
    return run;
  }

  int recorder_ = 0;

  //! The value of a global INTEGER or REAL variable.
  static double Global(const char* name) {
    language::SymbolEntry entry{};
    if (!language::FindSymbol(name, &entry, 1) || entry.value.object == nullptr) return -999999.0;
    if (entry.type == language::kTypeInteger) return static_cast<double>(*static_cast<std::int64_t*>(entry.value.object));
    return *static_cast<double*>(entry.value.object);
  }
};

}  // namespace quob::interp::testing

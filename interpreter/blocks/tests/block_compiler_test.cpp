// The block compiler and the runner together: programs with loops, conditions, labels and
// procedures, read from text and run as the interpreter's loop runs them.
#include <cmath>

#include <fstream>
#include <sstream>

#include "interpreter/reader/debug_switches.h"
#include "interpreter/instructions/interpreter_handlers.h"
#include "interpreter/reader/run_loop.h"
#include "interpreter/testing/block_test_util.h"

namespace quob::interp::testing {
namespace {


class BlockCompiler : public BlockTest {};


// Loop counts follow from the closed forms: passes = (E - S) / I + 1, none when the
// direction and the sign of the increment disagree.
TEST_F(BlockCompiler, LoopsRunTheirPassesAndLeaveTheirIndexes) {
  const ProgramCase cases[] = {
      {"do to ten by three", "do i=1,10,3\n print i\nend do\nprint i\n", {1, 4, 7, 10, 10}, {}},
      {"do to nine by three", "do i=1,9,3\n print i\nend do\nprint i\n", {1, 4, 7, 7}, {}},
      {"do downwards without increment", "do i=5,1\n print i\nend do\nprint i\n", {5}, {}},
      {"do downwards by minus two", "do i=5,1,-2\n print i\nend do\nprint i\n", {5, 3, 1, 1}, {}},
      {"do with the wrong sign", "do i=1,5,-1\n print i\nend do\nprint i\n", {1}, {}},
      {"nested do", "do i=1,2\n do j=1,3\n  print 10*i+j\n end do\nend do\n", {11, 12, 13, 21, 22, 23}, {}},
      {"next and break in do",
       "do i=1,6\n if i==2\n  next\n if i==5\n  break\n print i\nend do\nprint i\n", {1, 3, 4, 5}, {}},
      {"while tests first", "compute k=0\nwhile k<0\n print k=k+1\nprint 99\n", {99}, {}},
      {"while loops", "compute i=0\nwhile i<3\n print i=i+1\nprint 99\n", {1, 2, 3, 99}, {}},
      {"until runs its body once", "compute i=10\nuntil i>5\n print i=i+1\nprint 99\n", {11, 99}, {}},
      {"until loops", "compute i=0\nuntil i>=3\n print i=i+1\nprint 99\n", {1, 2, 3, 99}, {}},
      {"loop with break", "compute i=0\nloop\n print i=i+1\n if i>=3\n  break\nend loop\nprint 99\n", {1, 2, 3, 99}, {}},
      {"while with a block body", "compute i=0\nwhile i<2 {\n print i=i+1\n print 50\n}\nprint 99\n", {1, 50, 2, 50, 99}, {}},
  };
  // A fresh variable state per case: i, j and k start undeclared.
  ExpectCases(cases);
}

TEST_F(BlockCompiler, ConditionsTakeOneBranch) {
  const ProgramCase cases[] = {
      {"if true", "compute x=1\nif x==1\n print 1\nprint 2\n", {1, 2}, {}},
      {"if false", "compute x=0\nif x==1\n print 1\nprint 2\n", {2}, {}},
      {"if else", "compute x=0\nif x==1\n print 1\nelse\n print 3\nprint 2\n", {3, 2}, {}},
      {"else if chain, middle branch",
       "compute x=2\nif x==1\n print 1\nelse if x==2\n print 2\nelse\n print 3\nprint 4\n", {2, 4}, {}},
      {"else if chain, last branch",
       "compute x=7\nif x==1\n print 1\nelse if x==2\n print 2\nelse\n print 3\nprint 4\n", {3, 4}, {}},
      {"braces", "compute x=1\nif x==1 {\n print 1\n print 5\n} else {\n print 3\n}\nprint 2\n", {1, 5, 2}, {}},
      {"braces, else taken", "compute x=0\nif x==1 {\n print 1\n} else {\n print 3\n print 6\n}\nprint 2\n", {3, 6, 2}, {}},
      {"missing condition takes else", "compute x=%na\nif x\n print 1\nelse\n print 3\nprint 2\n", {3, 2}, {}},
      {"missing condition ends while", "compute x=%na\nwhile x\n print 1\nprint 2\n", {2}, {}},
      {"missing condition ends until", "compute x=%na\nuntil x\n print 1\nprint 2\n", {1, 2}, {}},
      {"if at the end of the input runs", "compute x=1\nif x==1\n print 8", {8}, {}},
  };
  ExpectCases(cases);
}

TEST_F(BlockCompiler, LabelsAndBranches) {
  const ProgramCase cases[] = {
      {"forward branch skips", "{\n print 1\n branch skip\n print 2\n:skip print 3\n}\n", {1, 3}, {}},
      {"backward branch loops",
       "compute i=0\n{\n:top\n print i=i+1\n if i<3\n  branch top\n}\nprint 9\n", {1, 2, 3, 9}, {}},
      {"label alone on its line stays pending", "{\n branch here\n print 1\n:here\n print 2\n}\n", {2}, {}},
      {"branch into a closed block", "{\n {\n :inner print 1\n }\n branch inner\n}\n", {1}, {1011}},
      {"label defined twice", "{\n:a print 1\n:a print 2\n}\n", {1}, {1009}},
      {"undefined label", "{\n branch nowhere\n}\nprint 5\n", {5}, {1008}},
  };
  ExpectCases(cases);
}

// Compile errors cost their statement only: the rest of the block still compiles and runs.
TEST_F(BlockCompiler, CompileErrorsAreNumbered) {
  const ProgramCase cases[] = {
      {"else at top level", "else\nprint 1\n", {1}, {1003}},
      {"next at top level", "next\nprint 1\n", {1}, {1003}},
      {"else without if", "{\n else\n print 1\n}\n", {1}, {1004}},
      {"next outside a loop", "{\n next\n print 1\n}\n", {1}, {1007}},
      {"procedure inside a block", "{\n procedure p\n print 1\n}\n", {1}, {1017}},
      {"numbers after a label", "{\n:lab 1 2 3\n print 1\n}\n", {1}, {1010}},
      {"keyword alone", "{\n while\n print 1\n}\n", {1}, {303}},
      {"a statement that starts with nothing", "{\n )\n print 1\n}\n", {1}, {302}},
      {"do with increment zero", "do i=1,3,0\n print i\nend do\nprint 4\n", {4}, {1012}},
  };
  ExpectCases(cases);
}

TEST_F(BlockCompiler, SectionLayout) {
  const std::string key = InstructionRowOf(recorder_).key;
  ProgramText source("{\n 1 2 3\n " + key + " 4\n}\n");
  CompiledSection* section = nullptr;
  try {
    TopLevelStatement(source);
    CompileLoop(source);
    section = TopCompiled() != nullptr ? TopCompiled()->section : nullptr;
  } catch (int) {
    FAIL() << runtime::LastErrorNumber;
  }
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->Word(kSectionIsProcedure), 0);
  EXPECT_EQ(section->Word(kSectionEntry), kSectionHeaderWords);
  // A line of three numbers: type -12, length 6, count 3, then the values.
  const std::int64_t at = section->Word(kSectionEntry);
  EXPECT_EQ(section->Word(at), kRecNumbers);
  EXPECT_EQ(section->Word(at + 1), 6);
  EXPECT_EQ(section->Word(at + 2), 3);
  EXPECT_EQ(RealOperand(section->Word(at + 5)), 3.0);
  EXPECT_EQ(section->Word(at + 6), recorder_);  // the recorded instruction follows
  // The name area starts with the local-object chain and the section's name.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(section->Names() + 1), 10), "loop/block");
  // A line of numbers that no instruction consumes is skipped with warning 1015.
  SeenInstructions().clear();
  RunCompiledCode(false);
  ASSERT_EQ(SeenInstructions().size(), 1u);
  EXPECT_EQ(GetInterpreterState().mode, kModeTopLevel);
}

TEST_F(BlockCompiler, CardLinesBecomeItemRecords) {
  ProgramText source("{\n # 1 / 2\n cards * 3\n}\n");
  CompiledSection* section = nullptr;
  try {
    TopLevelStatement(source);
    CompileLoop(source);
    section = TopCompiled() != nullptr ? TopCompiled()->section : nullptr;
  } catch (int) {
    FAIL() << runtime::LastErrorNumber;
  }
  ASSERT_NE(section, nullptr);
  std::int64_t at = section->Word(kSectionEntry);
  // "# 1 / 2": an expression, two zero words for "/", an expression; four items.
  EXPECT_EQ(section->Word(at), kRecHashLine);
  EXPECT_EQ(section->Word(at + 2), 4);
  at += section->Word(at + 1);
  // "cards * 3": one zero word for "*", an expression; two items.
  EXPECT_EQ(section->Word(at), kRecCards);
  EXPECT_EQ(section->Word(at + 2), 2);
  EXPECT_EQ(section->Word(at + 3), 0);
  EXPECT_EQ(section->Word(at + section->Word(at + 1)), kRecEnd);
  // No instruction reads them: each is skipped with a warning.
  RunCompiledCode(false);
  EXPECT_EQ(CompiledDepth(), 0);
}



}  // namespace
}  // namespace quob::interp::testing


namespace quob::interp::testing {
namespace {

TEST_F(BlockCompiler, DoforTakesEachValueAndRestoresTheIndex) {
  const ProgramCase cases[] = {
      {"integers and the pass counter", "compute k=42\ndofor k = 3 1 4\n print 100*%doforpass+k\nend dofor\nprint k\n",
       {103, 201, 304, 42}, {}},
      {"reals", "dofor [real] r = 0.5 1.5\n print 10*r\nend dofor\n", {5, 15}, {}},
      {"break restores the index",
       "compute k=7\ndofor k = 1 2 3\n if k==2\n  break\n print k\nend dofor\nprint k\n", {1, 7}, {}},
      {"next goes on", "dofor k = 1 2 3\n if k==2\n  next\n print k\nend dofor\n", {1, 3}, {}},
      {"expressions as values", "compute a=5\ndofor k = a a+1 2*a\n print k\nend dofor\n", {5, 6, 10}, {}},
      {"TO ranges", "dofor k = 2 to 4 9 7 to 8\n print k\nend dofor\n", {2, 3, 4, 9, 7, 8}, {}},
      {"a misplaced TO", "dofor k = to 3\n print k\nend dofor\n", {}, {508}},
      {"an array's elements", "declare vector[integer] v(3)\ncompute v(1)=4,v(2)=5,v(3)=6\n"
       "dofor k = v 1\n print k\nend dofor\n", {4, 5, 6, 1}, {}},
  };
  ExpectCases(cases);
}

}  // namespace
}  // namespace quob::interp::testing

namespace quob::interp::testing {
namespace {

// The program files of tests/programs/blocks run through the interpreter's own loop and
// statement step, with the block compiler installed in them.
class BlocksEndToEnd : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    InstallBuiltinBodies();
    InstallInterpreterHandlers();
    InstallBlockCompiler();
  }
  void TearDown() override {
    GetBlockCompilerSteps() = BlockCompilerSteps{};
    SetCompiledFunctionRunner(nullptr);
    ProgramTest::TearDown();
    // The runs leave their INPUT and OUTPUT units closed behind them: the tests that
    // follow start from an empty unit table again.
    runtime::ReleaseAllUnits();
    // The end of each program set the quit flag: the next test starts with a fresh run.
    InterpreterState& state = GetInterpreterState();
    state.quit = false;
    state.end_of_input = false;
    state.mode = kModeTopLevel;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(BlocksEndToEnd, ProgramFilesGiveTheirExpectedOutput) {
  const std::string dir = std::string(QUOB_SOURCE_DIR) + "/tests/programs/blocks/";
  for (const char* name : {"do_loops", "procedures", "functions", "labels", "dofor_values", "undefined_label",
                           "else_at_top_level", "next_outside_loop", "options_defaults", "menu_cancelled",
                           "fixed_arrays", "function_types", "compile_warnings", "end_without_block"}) {
    SCOPED_TRACE(name);
    ResetInterpreter(false);
    const std::string program = ReadFile(dir + name + ".qpf");
    ASSERT_FALSE(program.empty());
    const RunResult r = Run(program);
    const std::string status = ReadFile(dir + name + ".status");
    EXPECT_EQ(r.status, status.empty() ? 0 : std::stoi(status));
    EXPECT_EQ(r.output, ReadFile(dir + name + ".expected"));
  }
}

}  // namespace
}  // namespace quob::interp::testing

namespace quob::interp::testing {
namespace {

// Counts the lines of the text for which the test holds.
std::size_t LinesMatching(const std::string& text, bool (*test)(const std::string&)) {
  std::istringstream in(text);
  std::size_t count = 0;
  for (std::string line; std::getline(in, line);) count += test(line) ? 1 : 0;
  return count;
}

// A listing line: one to ten words of up to 8 hexadecimal digits, each after at most 7 blanks.
bool IsWordsLine(const std::string& line) {
  std::size_t at = 0, words = 0;
  while (at < line.size()) {
    const std::size_t blanks = line.find_first_not_of(' ', at);
    if (blanks == std::string::npos || blanks - at > 7) return false;
    const std::size_t end = line.find_first_not_of("0123456789abcdef", blanks);
    const std::size_t digits = (end == std::string::npos ? line.size() : end) - blanks;
    if (digits == 0) return false;
    words += (digits + 7) / 8;  // a longer run is several words written without blanks
    at = blanks + digits;
  }
  return words >= 1 && words <= 10;
}

// A trace line: at most 7 blanks, a record number and ": 0".
bool IsTraceLine(const std::string& line) {
  const std::size_t digits = line.find_first_not_of(' ');
  if (digits == std::string::npos || digits > 7) return false;
  const std::size_t end = line.find_first_not_of("0123456789", digits);
  return end != std::string::npos && end > digits && line.compare(end, std::string::npos, ": 0") == 0;
}

// The developer listings: every compiled statement's words in hexadecimal, ten to a line,
// and one trace line per record run.
TEST_F(BlocksEndToEnd, CompileListingAndExecutionTrace) {
  const std::string program = "do i=1,2\n display i\nend do\n";
  ResetInterpreter(false);
  GetDebugSwitches().compile_listing = true;
  RunResult r = Run(program);
  GetDebugSwitches().compile_listing = false;
  // DO writes its set-up record (type 6, three expressions, the flag) and the 5-word
  // control record: more than ten words, so two lines; the first word is the type.
  EXPECT_EQ(r.output.rfind("       6", 0), 0u) << r.output;
  EXPECT_GE(LinesMatching(r.output, &IsWordsLine), 4u) << r.output;
  EXPECT_NE(r.output.find("1\n2\n"), std::string::npos) << r.output;

  ResetInterpreter(false);
  SetExecutionTrace(true);
  r = Run(program);
  ResetDebugSwitches();
  // The set-up, then per pass the instruction, the jump back and the loop step, then the
  // end record.
  EXPECT_EQ(LinesMatching(r.output, &IsTraceLine), 8u) << r.output;
  EXPECT_EQ(r.output.rfind("       8: 0\n", 0), 0u) << r.output;
}

}  // namespace
}  // namespace quob::interp::testing

namespace quob::interp::testing {
namespace {

class HandlerBlocks : public BlockTest {};

// A stand-in FIND: while compiling it writes the end of one evaluation and the exit jump,
// and opens a handler block (a loop) that END closes.
void FakeFind() {
  CompilerStatus* c = CurrentCompiler();
  ASSERT_NE(c, nullptr);
  c->Emit(kRecEvaluationEnd);
  c->Emit(kRecHandlerJump);
  c->Emit(0);
  c->PushBlock(kBlockHandler, kBlockIsLoop | kBlockIsExplicit, c->Size() - 3, c->Size() - 1);
  StatementSource().SkipStatement();
}

// FIND opens its block at top level; END jumps back to the evaluation and patches the exit,
// and BREAK inside leaves through the exit.
TEST_F(HandlerBlocks, FindOpensABlockThatEndCloses) {
  RegisterInstructionHandler(kFIN, &FakeFind);
  const std::string key = InstructionRowOf(recorder_).key;
  ProgramText source("find min x\n " + key + " 1\n break\nend\n");
  CompiledSection* section = nullptr;
  try {
    TopLevelStatement(source);
    EXPECT_EQ(GetInterpreterState().mode, kModeCompiling);
    CompileLoop(source);
    section = TopCompiled() != nullptr ? TopCompiled()->section : nullptr;
  } catch (int) {
    FAIL() << runtime::LastErrorNumber;
  }
  ASSERT_NE(section, nullptr);
  const std::int64_t at = section->Word(kSectionEntry);
  EXPECT_EQ(section->Word(at), kRecEvaluationEnd);
  EXPECT_EQ(section->Word(at + 1), kRecHandlerJump);
  const std::int64_t exit = section->Word(at + 2);
  // The block's last record jumps back to the evaluation; the exit is just after it.
  EXPECT_EQ(section->Word(exit - 2), kRecJump);
  EXPECT_EQ(section->Word(exit - 1), at);
  EXPECT_EQ(section->Word(exit), kRecEnd);
  ResetCompiledSources();
}

}  // namespace
}  // namespace quob::interp::testing

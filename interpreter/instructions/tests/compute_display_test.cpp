// COMPUTE, DISPLAY, LIST and the short interpreter instructions, run from program files
// with a statement step that leaves the statement text to the instructions reading it.
#include <gtest/gtest.h>

#include "interpreter/blocks/block_compiler.h"
#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/blocks/declarations.h"
#include "interpreter/instructions/dispatcher_instructions.h"
#include "interpreter/instructions/display_instruction.h"
#include "interpreter/instructions/interpreter_handlers.h"
#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/reader/option_parser.h"
#include "interpreter/reader/parameter_descriptors.h"
#include "runtime/memory/memory_manager.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "interpreter/testing/program_test_util.h"
#include "runtime/errors/cleanup_handlers.h"

namespace quob::interp::testing {
namespace {

// Runs small programs through the real reader, lookup and dispatcher and compares the output file
// and the error number. RunStatements writes the program to a file, opens it as INPUT and repeats
// Statement until the input ends, the quit flag is set or an error is thrown. The interpreter
// state is global, so SetUp installs the handlers and resets the display and option tables, and
// TearDown resets them again. Tests of LIST, NEW and the hooks look at that global state after the
// run.
class InstructionRunTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    InstallInterpreterHandlers();
    InstallBlockInstructionHandlers();
    InstallBuiltinBodies();
    DisplayReset(true);
    ResetOptionDescriptorTable();
  }
  void TearDown() override {
    ResetCaptureState();
    ResetOptionDescriptorTable();
    DisplayReset(true);
    // The display line is global and holds a unit pointer, which is dropped before the base class
    // takes its part down.
    GetDisplayLine().unit = nullptr;
    runtime::ResetFormatter();
    ProgramTest::TearDown();
  }

  // One statement as the statement step runs it.
  static bool Statement() {
    // Temporary memory lives for one statement: what the previous one left is released before the
    // next is read.
    runtime::MemFreeTempAll();
    runtime::TextSource& source = CurrentTextSource();
    const int first = source.NextStatement();
    if (first == runtime::kEndOfInput) return false;
    source.SetContinuation(true);
    // Upper case is wanted for the instruction name, so that "display" is found. It is switched
    // off again before the parameters, where quoted text keeps its case.
    const bool previous_case = source.SetUpperCase(true);
    const InstructionRow row = LookupInstruction(source, kModeTopLevel);
    source.SetUpperCase(previous_case);
    // A copy, not a reference: reading options and parameters may change the current instruction,
    // and the copy is put back before the dispatch.
    const CurrentInstructionState looked_up = CurrentInstruction();
    ParseOptions(source, looked_up.number, row.option_count, FirstOptionDescriptor(looked_up.number), kOptionsExecute);
    source.SetUpperCase(false);
    // Instructions that read their own text must find the source just after the options, so
    // nothing is read for them here. For the others, a false return from ReadParameters means the
    // rest of the statement is skipped.
    if (!ReadsOwnText(looked_up.number) && !BlockInstructionReadsOwnText(looked_up.number) && !ReadParameters(source, ParameterDescriptorsOf(looked_up.number)))
      source.SkipStatement();
    CurrentInstruction() = looked_up;
    DispatchInstruction();
    return !GetInterpreterState().quit;
  }

  //! Runs the program; the number of the error that ended it (0 when none) and the output.
  std::pair<int, std::string> RunStatements(const std::string& program) {
    folder.Write("prog.qpf", program);
    runtime::UnitTable* table = runtime::GetUnitTable();
    runtime::OpenUnitFile(table, "INPUT", folder.File("prog.qpf").c_str(), 0);
    runtime::OpenUnitFile(table, "OUTPUT", folder.File("prog.out").c_str(), runtime::kModeWrite | runtime::kModeCreate);
    runtime::SetupStandardUnits(table, true);
    SourceStack& stack = GetSourceStack();
    stack.Clear();
    ResetInterpreter(false);
    GetInterpreterState().procedure_library_pending = false;
    stack.PushUnit(runtime::FindUnit(table, "INPUT", runtime::kFindOrCreate), kSourceTopLevel);
    int error = 0;
    // Cleared first, so the number returned belongs to this program and not to an earlier run in
    // the same test.
    runtime::LastErrorNumber = 0;
    try {
      while (Statement()) {
      }
    } catch (int) {
      // The throw left the statement half way, so handlers it had registered are dropped before
      // another program runs.
      runtime::ClearCleanupHandlers();
      error = static_cast<int>(runtime::LastErrorNumber);
    }
    // Writes out a line still held back, which has to happen before the file is closed and read.
    runtime::FlushOutputLine();
    stack.Clear();
    // HALT sets this flag; it is cleared so that it does not carry over to the next program.
    GetInterpreterState().quit = false;
    for (const char* name : {"OUTPUT", "INPUT"})
      runtime::ResolveUnitAlias(runtime::FindUnit(table, name, runtime::kFindOrCreate))->Close();
    return {error, folder.Read("prog.out")};
  }
};

struct OutputCase {
  const char* program;
  const char* expected;
};

TEST_F(InstructionRunTest, ComputeAndDisplayWriteTheExpectedLines) {
  // With @10 the item starts in column 10, after nine blanks; @>10 makes it end just before column
  // 10, and @.10 puts the decimal point in column 10. @@8 sets a stop every 8 columns, so the
  // items start in columns 9, 17 and 25. With WIDTH=6, "abc def" would need 7 characters, so the
  // second item moves to a new line.
  const OutputCase cases[] = {
      {"compute x = 1 + 2\ndisplay x\n", "3\n"},
      {"compute s = \"ab\" + \"cd\"\ndisplay s 'and' 7\n", "abcd and 7\n"},
      {"display ###.## 3.14159 *.## 3.14159\n", "  3.14 3.14\n"},
      {"display ### 42 * 2.5 ##.# 2.5\n", " 42       2.50000  2.5\n"},
      {"display @10 'x'\n", "         x\n"},
      {"display @>10 'ab'\n", "       ab\n"},
      {"display @.10 *.## 12.5\n", "       12.50\n"},
      {"display @@8 'a' 'b' 'c'\n", "        a       b       c\n"},
      {"display(delimiter=comma) 1 2 3\n", "1,2,3\n"},
      {"display(hold) 1\ndisplay(hold) 2\ndisplay 3\n", "1 2 3\n"},
      {"display(width=6) 'abc' 'def'\n", "abc\ndef\n"},
      {"compute r = 2.0/8\ndisplay r\n", "      0.25000\n"},
      {"default display(delimiter=semicolon)\ndisplay 1 2\n", "1;2\n"},
  };
  for (const OutputCase& c : cases) {
    const auto [error, output] = RunStatements(c.program);
    EXPECT_EQ(error, 0) << c.program;
    EXPECT_EQ(output, c.expected) << c.program;
  }
}

TEST_F(InstructionRunTest, DisplayShowsArraysByRows) {
  // A matrix is followed by an empty line, while a vector is written on one line without it.
  const auto [error, output] = RunStatements(
      "declare rect m(2,2)\ncompute m = ||1,2|3,4||\ndisplay m\n"
      "declare symm s(3,3)\ncompute s = ||1|2,3|4,5,6||\ndisplay s\n"
      "declare vect v(3)\ncompute v = ||7,8,9||\ndisplay *.# v\n");
  EXPECT_EQ(error, 0);
  // The SYMMETRIC literal lands in packed storage, shown as its lower triangle by rows.
  EXPECT_EQ(output,
            "      1.00000       2.00000\n      3.00000       4.00000\n\n"
            "      1.00000\n      2.00000       3.00000\n      4.00000       5.00000       6.00000\n\n"
            "7.0 8.0 9.0\n");
}

TEST_F(InstructionRunTest, StoreOptionPutsTheLineIntoAString) {
  // The first DISPLAY adds nothing to OUTPUT: its line goes to the string, and only the second one
  // prints it.
  const auto [error, output] = RunStatements("declare string txt\ndisplay(store=txt) 'v=' 5\ndisplay txt\n");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(output, "v= 5\n");
}

TEST_F(InstructionRunTest, BadPictureIsError1204) {
  // A star among the number signs and a second decimal point are both refused.
  EXPECT_EQ(RunStatements("display #*# 1\n").first, 1204);
  EXPECT_EQ(RunStatements("display ##.#.# 1\n").first, 1204);
}

TEST_F(InstructionRunTest, PictureParsing) {
  struct Case {
    // A width of -1 stands for a star with decimals, and a bare star gives 0 and 0. The sum for
    // "###.##" counts the point: 3 + 1 + 2 = 6.
    const char* picture;
    int width, precision;
  } const cases[] = {{"*", 0, 0}, {"####", 4, 0}, {"*.##", -1, 2}, {"###.##", 6, 2}, {"#.", 2, 0}};
  for (const Case& c : cases) {
    // Starting from 99 shows that both results are written, even when they are 0.
    int width = 99, precision = 99;
    ParseDisplayPicture(c.picture, &width, &precision);
    EXPECT_EQ(width, c.width) << c.picture;
    EXPECT_EQ(precision, c.precision) << c.picture;
  }
}

TEST_F(InstructionRunTest, HaltPrintsTheCompletionLineAndEnds) {
  // The missing "2" shows that no statement after HALT is run.
  const auto [error, output] = RunStatements("display 1\nhalt\ndisplay 2\n");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(output, "1\n\n\nNormal Completion\n");
}

TEST_F(InstructionRunTest, NewNamesAType) {
  const auto [error, output] = RunStatements("new mytype vector[integer]\ndisplay 1\n");
  EXPECT_EQ(error, 0);
  // The program names the type in lower case and it is found in upper case.
  EXPECT_EQ(language::GetTypeTable().FindTypeName("MYTYPE"), language::kTypeVectorInteger);
  EXPECT_EQ(RunStatements("new 7\n").first, 103);
}

TEST_F(InstructionRunTest, ListGivesTheIndexItsValues) {
  struct Case {
    const char* program;
    std::vector<std::int64_t> values;
  } const cases[] = {
      {"list i = 1 to 4\n", {1, 2, 3, 4}},
      {"list i = 3 1 2\n", {3, 1, 2}},
  };
  // The state is read after the run has ended, so it must outlive the program. The second case
  // shows that the order typed is kept, without sorting.
  for (const Case& c : cases) {
    const auto [error, output] = RunStatements(c.program);
    EXPECT_EQ(error, 0) << c.program;
    EXPECT_EQ(GetListIndexState().values, c.values) << c.program;
    EXPECT_NE(GetListIndexState().index, nullptr) << c.program;
  }
  EXPECT_EQ(RunStatements("list\n").first, 303);
  // A range that runs downwards is an error here, not an empty list.
  EXPECT_EQ(RunStatements("list i = 4 to 2\n").first, 509);
}

TEST_F(InstructionRunTest, ApplicationInstructionsWithoutTheirHooksUseTheirHeadlessBodies) {
  // Without the data-file editor no file is open for editing; OS, DEDIT and GSAVE need
  // the application (a command runner, windows, graphs).
  const struct {
    const char* program;
    int error;
  } cases[] = {
      {"quit\n", 1829}, {"delete gdp\n", 1829}, {"dedit data.quo\n", 308},
      {"gsave graph.qgf\n", 308}, {"os echo\n", 308},
  };
  for (const auto& c : cases) EXPECT_EQ(RunStatements(c.program).first, c.error) << c.program;
}

TEST_F(InstructionRunTest, HttpReportsAFailedRequestAndGoesOn) {
  // Port 1 of this host refuses the connection at once; the page's message is shown and
  // the program continues.
  const auto [error, output] = RunStatements("http(url=\"http://127.0.0.1:1/x\")\ndisplay 'after'\n");
  EXPECT_EQ(error, 0);
  // Only the later output is looked for, because the text of the connection message is not fixed.
  EXPECT_NE(output.find("after"), std::string::npos) << output;
}

TEST_F(InstructionRunTest, ApplicationHooksTakeOverTheInstructions) {
  // Static, so the lambdas can count without a capture; it is set to 0 by hand because it keeps
  // its value if the test is repeated.
  static int calls = 0;
  calls = 0;
  DispatcherInstructionHooks& hooks = GetDispatcherInstructionHooks();
  const DispatcherInstructionHooks saved = hooks;
  hooks.quit_data_file = [] { ++calls; };
  hooks.web_request = [] { ++calls; };
  const auto [error, output] = RunStatements("quit\nhttp(url=\"http://127.0.0.1:1/\")\n");
  // The hooks are global, so they are put back before the checks and later tests see the usual
  // ones.
  hooks = saved;
  EXPECT_EQ(error, 0) << output;
  // One call from each instruction. QUIT no longer ends in error 1829, since its hook replaces the
  // headless body.
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace quob::interp::testing

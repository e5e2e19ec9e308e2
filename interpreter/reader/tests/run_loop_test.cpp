// The run loop, the statement step, the reset and the dispatcher, driven by programs.
#include <atomic>
#include <chrono>
#include <new>
#include <numbers>
#include <stdexcept>
#include <thread>

#include "interpreter/machine/eval_stack.h"
#include "interpreter/testing/program_test_util.h"
#include "language/symbol_table.h"
#include "runtime/memory/refused_allocation.h"

namespace quob::interp::testing {
namespace {

// Runs short programs through the interpreter and checks which instructions ran, in what order,
// and what state is left behind. The recording handler notes each instruction in SeenInstructions
// and then calls HandlerAction, so a test can act from inside a running instruction: push on the
// value stack, throw, declare a symbol or pause the loop. Run with true as its second argument
// goes on after an error; without it the first error ends the run. Hooks, the error mode and the
// block compiler steps are shared by the whole process, so a test that changes them puts them back
// after its run.
constexpr int kDIF = 120;  // DIFFERENCE: no handler installed in these tests


class RunLoop : public ProgramTest {};

// The programs number their statements by the first parameter, so this list shows which ones ran
// and in what order. An instruction without parameters counts as -1.
std::vector<std::int64_t> FirstParameters() {
  std::vector<std::int64_t> values;
  for (const Seen& seen : SeenInstructions())
    values.push_back(seen.parameters.empty() ? -1 : seen.parameters[0].integer);
  return values;
}

TEST_F(RunLoop, StatementsRunInOrderAndSemicolonsSeparateThem) {
  const RunResult r = Run("* a comment\nprint 1 1\n\nPRI 2 2 ; prin 3 3\n/* a block\ncomment */\nPRINTOUT 4 4\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(FirstParameters(), (std::vector<std::int64_t>{1, 2, 3, 4}));
  // PRI, prin and PRINTOUT are all the same instruction.
  for (const Seen& seen : SeenInstructions()) EXPECT_EQ(seen.number, kPRI);
  EXPECT_TRUE(GetInterpreterState().end_of_input);
}

// The message names the instruction by its first three letters, so nosuchthing appears as NOS.
TEST_F(RunLoop, InABatchRunTheFirstErrorEndsTheRun) {
  const RunResult r = Run("print 1 1\nnosuchthing 2\nprint 3 3\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(FirstParameters(), (std::vector<std::int64_t>{1}));
  EXPECT_NE(r.output.find("## NOS is not a recognized instruction\n"), std::string::npos) << r.output;
}

// "print 5 5" is joined by the "$" to the faulty line and is lost with it, while the line with 3
// and 4 is a new logical line. The 2 is missing as well, because the error comes up before the
// instruction is dispatched.
TEST_F(RunLoop, AnErrorCostsTheRestOfItsLogicalLineOnly) {
  // The error is in the first physical line of a line continued with "$".
  const RunResult r = Run("print 1 1\nprint 2 2 nosuch $\n  print 5 5\nprint 3 3 ; print 4 4\n", true);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(FirstParameters(), (std::vector<std::int64_t>{1, 3, 4}));
  EXPECT_NE(r.output.find("## NOSUCH"), std::string::npos) << r.output;
  EXPECT_EQ(GetInterpreterState().mode, kModeTopLevel);
}

// These words are recognized, but no block compiler is installed, so they reach the dispatcher,
// which has nothing to call for them. The brace is reported as BEG, the key it is looked up under.
TEST_F(RunLoop, InstructionsWithoutHandlersAndBlockKeywordsAreNumberedErrors) {
  const struct {
    const char* program;
    const char* message;
  } cases[] = {
      {"difference\n", "## DIF is not available in this version\n"},
      {"do i=1,3\n", "## DO is not available in this version\n"},
      {"procedure p\n", "## PRO is not available in this version\n"},
      {"{\n", "## BEG is not available in this version\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const RunResult r = Run(c.program);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, c.message);
    EXPECT_EQ(runtime::LastErrorNumber, 308);
  }
}

TEST_F(RunLoop, AfterAnErrorTheValueStackAndTheCleanupListAreBackAtTheStart) {
  const int top_at_start = EvalStackTop();
  int cleanup_runs = 0;
  HandlerAction() = [&] {
    EvalStackPush();
    EvalStackPush();
    // The handlers point at a local of this test, so an entry left on the list would outlive what
    // it points to.
    runtime::PushCleanupHandler([](void* n) { ++*static_cast<int*>(n); }, &cleanup_runs);
    runtime::PushCleanupHandler([](void* n) { ++*static_cast<int*>(n); }, &cleanup_runs);
    // A silent error unwinds without running the handlers.
    runtime::SetErrorMode(runtime::kErrorModeSilent);
    runtime::ReportError(1804, "X");
  };
  const RunResult r = Run("print 1 1\nprint 2 2\n", true);
  // The mode is global and would otherwise keep later tests silent.
  runtime::SetErrorMode(runtime::kErrorModeNormal);
  EXPECT_EQ(r.status, 1);
  // The run goes on after an error, so both statements push and fail, and the checks below cover
  // two unwindings in a row.
  EXPECT_EQ(SeenInstructions().size(), 2u);
  EXPECT_EQ(EvalStackTop(), top_at_start);
  EXPECT_EQ(runtime::CleanupHandlerCount(), 0);
  EXPECT_EQ(cleanup_runs, 0);
}

// The standard exceptions carry no size, so the message takes it from RefusedAllocationBytes. With
// nothing recorded, as in the length_error case, it names 9223372036854775808 bytes, which is 2 to
// the power 63.
TEST_F(RunLoop, AnAllocationTheLibraryCannotMakeIsError1504AndEndsTheRunCleanly) {
  const struct {
    bool length_error;
    std::size_t recorded;
    const char* message;
  } cases[] = {
      {false, 123456789, "## Not enough memory: 123456789 bytes could not be allocated\n"},
      {true, 0, "## Not enough memory: 9223372036854775808 bytes could not be allocated\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const int top_at_start = EvalStackTop();
    HandlerAction() = [&] {
      EvalStackPush();
      runtime::RefusedAllocationBytes() = c.recorded;
      if (c.length_error) throw std::length_error("vector::reserve");
      throw std::bad_alloc();
    };
    SeenInstructions().clear();
    const RunResult r = Run("print 1 1\nprint 2 2\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, c.message);
    EXPECT_EQ(SeenInstructions().size(), 1u);
    EXPECT_EQ(EvalStackTop(), top_at_start);
    // The record is back at zero, so a later failure without a size of its own cannot report this
    // one.
    EXPECT_EQ(runtime::RefusedAllocationBytes(), 0u);
  }
}

// The statement step sets LastErrorNumber to 0 after a completed instruction, so the second one
// starts from zero, although the text of the warning stays in the output.
TEST_F(RunLoop, AWarningOfACompletedInstructionIsForgotten) {
  std::int64_t seen_after_warning = -1;
  HandlerAction() = [&] {
    if (SeenInstructions().size() == 1) {
      runtime::ReportWarning(1803, "somefile");
    } else {
      seen_after_warning = runtime::LastErrorNumber;
    }
  };
  const RunResult r = Run("print 1 1\nprint 2 2\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(seen_after_warning, 0);
  EXPECT_NE(r.output.find("## "), std::string::npos);
}

// The lookup comes before the declaration, so the first statement finds nothing, the second finds
// MYVAR, and the third, after the reset, does not.
TEST_F(RunLoop, EndResetKeepsReadingTheSameFileWithFreshSymbols) {
  std::vector<bool> found;
  std::vector<double> pi;
  HandlerAction() = [&] {
    language::SymbolEntry entry{};
    found.push_back(language::FindSymbol("MYVAR", &entry, 0));
    if (SeenInstructions().size() == 1) language::DeclareGlobalVariable("MYVAR", language::kTypeReal);
    language::SymbolEntry pi_entry{};
    ASSERT_TRUE(language::FindSymbol("%PI", &pi_entry, 0));
    pi.push_back(*static_cast<double*>(pi_entry.value.object));
  };
  const RunResult r = Run("print 1 1\nprint 2 2\nend(reset)\nprint 3 3\n");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(FirstParameters(), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(found, (std::vector<bool>{false, true, false}));
  // The reset has to store the constant again, so it is compared in the statement after the reset
  // too.
  for (double value : pi) EXPECT_EQ(value, std::numbers::pi);
}

// Outside a block there is nothing for a plain END to close; the run stops there and the next line
// is not reached.
TEST_F(RunLoop, ThePlainEndOutsideABlockIsError121) {
  const RunResult r = Run("end\nprint 1 1\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(runtime::LastErrorNumber, 121);
  EXPECT_TRUE(SeenInstructions().empty());
}

// The library is opened by the first statement step and pushed above INPUT, so its lines run at
// depth 2 before INPUT is read. It is named SOURCE(1) because the depth is 1 when the name is
// made.
TEST_F(RunLoop, TheProcedureLibraryRunsBeforeTheFirstStatement) {
  folder.Write("lib.src", "print 10 10\nprint 11 11\n");
  std::snprintf(runtime::Settings().proc, sizeof runtime::Settings().proc, "lib.src");
  std::vector<int> depths;
  std::vector<std::string> units;
  HandlerAction() = [&] {
    depths.push_back(GetSourceStack().Depth());
    units.push_back(GetSourceStack().Current()->Unit()->name);
  };
  const RunResult r = Run("print 1 1\nprint 2 2\n");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(FirstParameters(), (std::vector<std::int64_t>{10, 11, 1, 2}));
  EXPECT_EQ(depths, (std::vector<int>{2, 2, 1, 1}));
  EXPECT_EQ(units[0], "SOURCE(1)");
  EXPECT_EQ(units[2], "INPUT");
}

TEST_F(RunLoop, EveryInstructionYieldsRightBeforeItRuns) {
  // The hook is a lambda without captures, so it can reach the string only because it is static.
  static std::string events;
  events.clear();
  runtime::ApplicationHooks& hooks = runtime::GetApplicationHooks();
  const auto previous = hooks.pump_messages;
  hooks.pump_messages = [](int immediate) {
    if (immediate == 0) events += 'y';
  };
  HandlerAction() = [] { events += 'R'; };
  const RunResult r = Run("print 1 1\nprint 2 2\nprint 3 3\n");
  hooks.pump_messages = previous;
  EXPECT_EQ(r.status, 0);
  int runs = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i] != 'R') continue;
    ++runs;
    // The character right before each R must be a y: "yRyyR" passes, "yRR" fails at the second R.
    EXPECT_TRUE(i > 0 && events[i - 1] == 'y') << events;
  }
  EXPECT_EQ(runs, 3);
}

// The hook raises the error at the yield after two instructions have been recorded, which is just
// before the third would run, so 3 is missing from the list.
TEST_F(RunLoop, AStopRequestAtTheYieldEndsTheRun) {
  runtime::ApplicationHooks& hooks = runtime::GetApplicationHooks();
  const auto previous = hooks.pump_messages;
  hooks.pump_messages = [](int immediate) {
    if (immediate == 0 && SeenInstructions().size() == 2) runtime::ReportError(1);
  };
  const RunResult r = Run("print 1 1\nprint 2 2\nprint 3 3\n");
  hooks.pump_messages = previous;
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(FirstParameters(), (std::vector<std::int64_t>{1, 2}));
}

TEST_F(RunLoop, WhilePausedWithAWorkerThreadNothingRunsUntilTheCountDrops) {
  std::atomic<bool> released{false};
  std::vector<bool> released_at_run;
  std::thread user_interface;
  HandlerAction() = [&] {
    released_at_run.push_back(released.load());
    // Only the first instruction pauses the loop. Assigning a second thread to user_interface
    // while the first is unjoined would terminate the program.
    if (SeenInstructions().size() != 1) return;
    runtime::GetRunState().uses_worker_thread = true;
    GetInterpreterState().pause_count = 1;
    user_interface = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      // Set before the count drops, since the loop may go on at once and the second statement
      // records this flag.
      released = true;
      GetInterpreterState().pause_count = 0;
    });
  };
  const RunResult r = Run("print 1 1\nprint 2 2\n");
  // The thread refers to locals of this test, so it must have ended before they go.
  user_interface.join();
  runtime::GetRunState().uses_worker_thread = false;
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(released_at_run, (std::vector<bool>{false, true}));
}

// A stand-in block compiler: DO starts a block whose statements are counted up to END;
// a statement "bad" in it is an error; the finished block then runs once.
struct FakeBlocks {
  static inline std::string events;
  // A false result lets the statement step go on with the instruction as usual; true means the
  // statement has been used up here. The new mode sends the following statements to Compile.
  static bool Start(runtime::TextSource& source) {
    if (CurrentInstruction().number != 5) return false;  // DO
    source.SkipStatement();
    events += "start ";
    GetInterpreterState().mode = 2;
    return true;
  }
  // Takes one statement per call. END switches to the running mode, after which Run is called.
  static void Compile() {
    runtime::TextSource& source = CurrentTextSource();
    source.NextStatement();
    char word[8] = {};
    source.ReadKeyword3(word);
    const std::string key = word;
    source.SkipStatement();
    // The error leaves before the event is written, so a bad statement adds no "line".
    if (key == "BAD") runtime::ReportError(308, "BAD");
    events += key == "END" ? "end " : "line ";
    if (key == "END") GetInterpreterState().mode = kModeRunning;
  }
  static void Run() {
    events += "run ";
    // Without the return to the top level the block would not give way to the next statement.
    GetInterpreterState().mode = kModeTopLevel;
  }
  static void Discard() { events += "discard "; }
};

// The first block is compiled and run, and its "print 1 1" is only counted as a line, so 1 is not
// recorded. The second block breaks off at bad; its remaining lines are then ordinary statements,
// which is why 3 appears. The leftover END is an error in its turn, and 4 still runs.
TEST_F(RunLoop, BlocksGoThroughTheInstalledBlockCompiler) {
  FakeBlocks::events.clear();
  GetBlockCompilerSteps() = BlockCompilerSteps{&FakeBlocks::Start, &FakeBlocks::Compile, &FakeBlocks::Run,
                                               &FakeBlocks::Discard};
  const RunResult r = Run("do\nprint 1 1\nend\nprint 2 2\ndo\nbad\nprint 3 3\nend\nprint 4 4\n", true);
  GetBlockCompilerSteps() = BlockCompilerSteps{};
  EXPECT_EQ(r.status, 1);
  // An error while compiling discards the block and returns to the top level, where the
  // rest of the program runs.
  EXPECT_EQ(FakeBlocks::events, "start line end run start discard ");
  EXPECT_EQ(FirstParameters(), (std::vector<std::int64_t>{2, 3, 4}));
  EXPECT_EQ(GetInterpreterState().mode, kModeTopLevel);
}

// The reset takes away the handler added here, but not the interpreter's own.
TEST_F(RunLoop, HandlersInstalledForAnInstructionAreCalledForIt) {
  EXPECT_EQ(FindInstructionHandler(kDIF), nullptr);
  RegisterInstructionHandler(kDIF, &RecordingHandler);
  const RunResult r = Run("difference\n");
  EXPECT_EQ(r.status, 0) << r.output;
  ASSERT_EQ(SeenInstructions().size(), 1u);
  EXPECT_EQ(SeenInstructions()[0].number, kDIF);
  ResetInstructionHandlers();
  EXPECT_EQ(FindInstructionHandler(kDIF), nullptr);
  EXPECT_NE(FindInstructionHandler(69), nullptr);  // SOURCE is the interpreter's own
}

}  // namespace
}  // namespace quob::interp::testing

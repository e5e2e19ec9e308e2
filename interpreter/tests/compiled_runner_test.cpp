// The compiled-code runner: procedures called by EXECUTE, parameters by value and by
// address, nesting and recursion, and the results record of estimations.
#include <cstring>

#include "interpreter/execute_instruction.h"
#include "interpreter/regression_record.h"
#include "interpreter/tests/block_test_util.h"
#include "runtime/memory_manager.h"

namespace quob::interp::testing {
namespace {


// Runs short programs through the compiled-code runner and compares the integers they print and
// the error numbers they raise with expected lists. The table tests cover procedures, functions
// and options, mostly with printed arithmetic that shows which values were bound. The failure
// tests also look at the state left behind: call depth, interpreter mode and local frame must be
// back at their top-level values. Two tests go beneath the program text, one running a section
// assembled word by word and the other initialising a results record directly.
class CompiledRunner : public BlockTest {};


TEST_F(CompiledRunner, ProceduresBindTheirParameters) {
  // Each case holds a label, the program, the integers printed and the errors raised. By value,
  // m=1 becomes 11 inside the procedure and still prints 1 outside; by address, two bumps take n
  // from 1 to 3. Printing 10*z turns the halved 2.5 into 25, so the fraction shows in a list of
  // integers. The print 4 after a failed line shows that the program goes on.
  const ProgramCase cases[] = {
      {"by value, both call forms", "procedure show a\n print a\nend\n@show 5\nexecute show 7\n", {5, 7}, {}},
      {"absent parameter", "procedure two a b\n print b\nend\n@two 1\n@two 1 2\n", {0, 2}, {}},
      {"a value copy does not reach the caller",
       "procedure keep y\n type integer y\n compute y=y+10\n print y\nend\ncompute m=1\n@keep m\nprint m\n", {11, 1}, {}},
      {"by address changes the caller's variable",
       "procedure bump x\n type integer *x\n compute x=x+1\nend\ncompute n=1\n@bump n\n@bump n\nprint n\n", {3}, {}},
      {"a real by address",
       "procedure half r\n type real *r\n compute r=r/2\nend\ncompute z=5.0\n@half z\nprint 10*z\n", {25}, {}},
      {"nested procedures",
       "procedure inner q\n print 100+q\nend\nprocedure outer p\n @inner p\n @inner p+1\nend\n@outer 3\n", {103, 104}, {}},
      {"a call inside a loop", "procedure twice v\n print 2*v\nend\ndo i=1,3\n @twice i\nend do\n", {2, 4, 6}, {}},
      {"return leaves early", "procedure early a\n if a>1\n  return\n print a\nend\n@early 1\n@early 5\nprint 9\n", {1, 9}, {}},
      {"redefinition replaces the code", "procedure p\n print 1\nend\nprocedure p\n print 2\nend\n@p\n", {2}, {}},
      {"no such procedure", "@nosuch 1\nprint 4\n", {4}, {1018}},
      {"not a procedure", "compute w=1\n@w\nprint 4\n", {4}, {1018}},
      {"type outside a procedure", "type integer a\nprint 4\n", {4}, {1003}},
      {"type of a name that is no parameter",
       "procedure tp a\n type integer b\n print a\nend\n@tp 6\n", {6}, {1019}},
  };
  ExpectCases(cases, "", true);
}

// Endless recursion ends in a numbered error, and the interpreter is back at top level.
TEST_F(CompiledRunner, RecursionTooDeepUnwindsCleanly) {
  // The second procedure runs after the failure in the same program: it calls itself until k is 20
  // and prints that, so the failed recursion must not have used up the depth available to later
  // calls.
  const BlockRun r = RunProgram(
      "procedure deep k\n type integer k\n @deep k+1\nend\n@deep 1\nprint 5\n"
      "procedure count k\n type integer k\n if k<20\n  @count k+1\n else\n  print k\nend\n@count 1\n");
  EXPECT_EQ(r.errors, (Errors{1027}));
  EXPECT_EQ(r.printed, (Ints{5, 20}));
  EXPECT_EQ(CompiledDepth(), 0);
  EXPECT_EQ(GetInterpreterState().mode, kModeTopLevel);
  EXPECT_EQ(GetMachineState().local_frame, nullptr);
}

// With most temporary levels already taken, the memory manager's limit comes first: its
// error unwinds the calls as cleanly.
TEST_F(CompiledRunner, RunningOutOfTemporaryLevelsUnwindsCleanly) {
  // Remembered so that the levels taken here can be given back below; they belong to the test and
  // not to the program it runs.
  const int base = runtime::CurrentTempLevel();
  // Seventy levels are enough for the recursion to run out of temporary levels before it reaches
  // the call depth limit, which is why 1508 is expected here and not 1027.
  for (int k = 0; k < 70; ++k) runtime::PushTemp(0);
  const BlockRun r = RunProgram("procedure deep k\n type integer k\n @deep k+1\nend\n@deep 1\n");
  EXPECT_EQ(r.errors, (Errors{1508}));
  EXPECT_EQ(CompiledDepth(), 0);
  EXPECT_EQ(GetInterpreterState().mode, kModeTopLevel);
  // The levels must be freed before the second run, which shows that an ordinary call works again
  // after the failure.
  runtime::FreeTempTo(base);
  const BlockRun again = RunProgram("procedure one\n print 1\nend\n@one\n");
  EXPECT_EQ(again.printed, (Ints{1}));
}

TEST_F(CompiledRunner, UnknownRecordIsAnError) {
  auto section = std::make_unique<CompiledSection>();
  section->words.assign(kSectionHeaderWords, 0);
  // The entry is a word index: execution starts right after the header, at the record pushed next.
  section->words[kSectionEntry] = kSectionHeaderWords;
  section->words.push_back(12);  // no record has type 12
  section->words.push_back(kRecEnd);
  // Taken after both record words are in place, so it is the index of the 0 pushed next; taken
  // earlier, it would point into the records.
  section->words[kSectionNames] = static_cast<std::int64_t>(section->words.size());
  section->words.push_back(0);
  // Ownership of the section passes to the compiled stack, so the test must not touch it
  // afterwards. The depth of 0 at the end shows that the error removed it from the stack.
  PushCompiled(nullptr, std::move(section));
  const int error = ErrorOf([] { RunCompiledCode(false); });
  EXPECT_EQ(error, 1016);
  EXPECT_EQ(CompiledDepth(), 0);
}

TEST(RegressionRecord, InitSetsTheStartStateWhateverTheRecordHeld) {
  RegressionResults record;
  // Filling the record with a nonzero pattern makes every field that Init forgets show up; a
  // zeroed record would hide a missed counter or pointer.
  std::memset(&record, 0x5A, sizeof record);
  // This pointer is only the fill pattern, so it may be compared but never followed.
  double* coefficients = record.coefficients;
  RegressionResults::Init(record);
  EXPECT_EQ(record.state, 0);
  EXPECT_EQ(record.range_start, -32766);
  EXPECT_EQ(record.range_end, -32766);
  EXPECT_EQ(record.total_coefficients, 0);
  EXPECT_EQ(record.regressor_count, 0);
  EXPECT_EQ(record.added_coefficients, 0);
  for (std::int64_t count : record.further_counts) EXPECT_EQ(count, 0);
  EXPECT_EQ(record.covariance_switch, 0);
  for (std::int16_t s : record.switches) EXPECT_EQ(s, 1);
  for (void* p : record.results) EXPECT_EQ(p, nullptr);
  for (void* p : record.references) EXPECT_EQ(p, nullptr);
  // The arrays are the sizing operation's: left alone.
  EXPECT_EQ(record.coefficients, coefficients);
}

}  // namespace
}  // namespace quob::interp::testing

namespace quob::interp::testing {
namespace {

TEST_F(CompiledRunner, FunctionsReturnTheirValues) {
  // A function returns what it assigns to its own name, and a type line can name the function
  // along with its parameters. sq(1.5) is 2.25, so 4*sq(1.5) prints 9; tri(4) adds 1 to 4 and
  // gives 10.
  const ProgramCase cases[] = {
      {"real function", "function sq x\n compute sq=x*x\nend\nprint 4*sq(1.5)\n", {9}, {}},
      {"integer function of two", "function isum a b\n type integer isum a b\n compute isum=a+b\nend\nprint isum(2,5)\n",
       {7}, {}},
      {"function with a loop", "function tri n\n type integer tri n\n compute tri=0\n do i=1,n\n  compute tri=tri+i\n end do\nend\n"
       "print tri(4)\nprint tri(10)\n", {10, 55}, {}},
      {"function called in a block", "function dbl x\n compute dbl=2*x\nend\ndo i=1,3\n print dbl(i)\nend do\n",
       {2, 4, 6}, {}},
      {"function inside a block", "{\n function f x\n}\n", {}, {1017}},
  };
  ExpectCases(cases, "", true);
}

}  // namespace
}  // namespace quob::interp::testing

namespace quob::interp::testing {
namespace {

TEST_F(CompiledRunner, ProcedureOptionsTakeTheirDefaultsWhenNotWritten) {
  // The printed number keeps the values apart by decimal place: thousands for how, hundreds for
  // times, units for a. The defaults how=1 and times=2 with a=5 give 1205.
  const char* definition =
      "procedure opt a\n option switch show 1\n option integer times 2\n option choice how 1 first second third\n"
      " if show\n  print 1000*how+100*times+a\nend\n";
  // A choice arrives as its position in the keyword list, and a shortened keyword is enough:
  // how=thi selects third, so 3205 is printed. In the loop, times=i is evaluated on each pass,
  // giving 2101 and then 2202. The cases with an option error print nothing, as the call does not
  // run.
  const ProgramCase cases[] = {
      {"all defaults", "@opt 5\n", {1205}, {}},
      {"a switch turned off", "@opt(noshow) 5\nprint 9\n", {9}, {}},
      {"a typed option", "@opt(times=3+1) 5\n", {1405}, {}},
      {"a choice by its keyword", "@opt(how=thi) 5\n", {3205}, {}},
      {"several, inside a loop", "do i=1,2\n @opt(how=sec,times=i) i\nend do\n", {2101, 2202}, {}},
      {"defaults again on the next call", "@opt(times=7) 1\n@opt 1\n", {1701, 1201}, {}},
      {"no such option", "@opt(nosuch) 5\n", {}, {203}},
      {"an option twice", "@opt(times=1,times=2) 5\n", {}, {204}},
      {"no before a value option", "@opt(notimes) 5\n", {}, {205}},
      {"a value option without a value", "@opt(times) 5\n", {}, {208}},
      {"a choice that is not offered", "@opt(how=fourth) 5\n", {}, {207}},
  };
  ExpectCases(cases, definition);
}

TEST_F(CompiledRunner, OptionErrorsWhileCompiling) {
  // Both cases still print 1: the rejected option line is reported, and the rest of the block or
  // procedure compiles and runs.
  const ProgramCase cases[] = {
      {"option outside a procedure", "{\n option switch s\n print 1\n}\n", {1}, {1020}},
      {"option after a statement", "procedure p\n print 1\n option switch s\nend\n@p\n", {1}, {1002}},
  };
  ExpectCases(cases);
}

}  // namespace
}  // namespace quob::interp::testing

namespace quob::interp::testing {
namespace {

TEST_F(CompiledRunner, SlashLeavesTwoParametersAbsent) {
  // The weights 100, 10 and 1 show which parameters arrived, an absent one counting as 0. With "*
  // 2 3" only the first is absent, giving 23; "4 /" inside a loop gives 400.
  const BlockRun r = RunProgram(
      "procedure three a b c\n print 100*a+10*b+c\nend\n@three 1 / 3\n@three 1 2 3\n@three * 2 3\n"
      "do i=1,1\n @three 4 /\nend do\n");
  EXPECT_EQ(r.errors, Errors{});
  // The third parameter after "/" is not read: it stays absent too.
  EXPECT_EQ(r.printed, (Ints{100, 123, 23, 400}));
}

}  // namespace
}  // namespace quob::interp::testing

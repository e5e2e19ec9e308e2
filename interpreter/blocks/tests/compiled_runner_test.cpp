// The compiled-code runner: procedures called by EXECUTE, parameters by value and by
// address, nesting and recursion, and the results record of estimations.
#include <cstring>

#include "interpreter/blocks/execute_instruction.h"
#include "interpreter/machine/regression_record.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "language/language_hooks.h"
#include "interpreter/testing/block_test_util.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"

namespace quob::interp::testing {
namespace {


class CompiledRunner : public BlockTest {};


TEST_F(CompiledRunner, ProceduresBindTheirParameters) {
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
  const int base = runtime::CurrentTempLevel();
  for (int k = 0; k < 70; ++k) runtime::PushTemp(0);
  const BlockRun r = RunProgram("procedure deep k\n type integer k\n @deep k+1\nend\n@deep 1\n");
  EXPECT_EQ(r.errors, (Errors{1508}));
  EXPECT_EQ(CompiledDepth(), 0);
  EXPECT_EQ(GetInterpreterState().mode, kModeTopLevel);
  runtime::FreeTempTo(base);
  const BlockRun again = RunProgram("procedure one\n print 1\nend\n@one\n");
  EXPECT_EQ(again.printed, (Ints{1}));
}

TEST_F(CompiledRunner, UnknownRecordIsAnError) {
  auto section = std::make_unique<CompiledSection>();
  section->words.assign(kSectionHeaderWords, 0);
  section->words[kSectionEntry] = kSectionHeaderWords;
  section->words.push_back(12);  // no record has type 12
  section->words.push_back(kRecEnd);
  section->words[kSectionNames] = static_cast<std::int64_t>(section->words.size());
  section->words.push_back(0);
  PushCompiled(nullptr, std::move(section));
  const int error = ErrorOf([] { RunCompiledCode(false); });
  EXPECT_EQ(error, 1016);
  EXPECT_EQ(CompiledDepth(), 0);
}

TEST(RegressionRecord, InitSetsTheStartStateWhateverTheRecordHeld) {
  RegressionResults record;
  std::memset(&record, 0x5A, sizeof record);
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
  const char* definition =
      "procedure opt a\n option switch show 1\n option integer times 2\n option choice how 1 first second third\n"
      " if show\n  print 1000*how+100*times+a\nend\n";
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
  const BlockRun r = RunProgram(
      "procedure three a b c\n print 100*a+10*b+c\nend\n@three 1 / 3\n@three 1 2 3\n@three * 2 3\n"
      "do i=1,1\n @three 4 /\nend do\n");
  EXPECT_EQ(r.errors, Errors{});
  // The third parameter after "/" is not read: it stays absent too.
  EXPECT_EQ(r.printed, (Ints{100, 123, 23, 400}));
}

}  // namespace
}  // namespace quob::interp::testing

namespace quob::interp::testing {
namespace {

// Functions return values of every kind the value slot can take.
TEST_F(CompiledRunner, FunctionsReturnEachValueType) {
  const ProgramCase cases[] = {
      {"string", "function greet n\n type string greet\n type integer n\n compute greet=\"ab\"+\"cde\"\nend\n"
       "print %strlen(greet(1))\n", {5}, {}},
      {"complex", "function twice z\n type complex twice z\n compute twice=2*z\nend\n"
       "print %real(twice(%cmplx(3.0,1.0)))\nprint %imag(twice(%cmplx(3.0,1.0)))\n", {6, 2}, {}},
      {"vector", "function tens n\n type vector tens\n type integer n\n compute tens=%seqa(10.0,10.0,n)\nend\n"
       "compute [vector] v=tens(3)\nprint %rows(v)\nprint v(3)\n", {3, 30}, {}},
      {"rectangular", "function ident n\n type rect ident\n type integer n\n compute ident=%identity(n)\nend\n"
       "print %cols(ident(4))\n", {4}, {}},
  };
  ExpectCases(cases, "", true);
}

// FIX arrays take their values from the program text when the section is compiled.
TEST_F(CompiledRunner, FixedArraysReadTheirValuesWhenCompiled) {
  const ProgramCase cases[] = {
      {"vector on its line", "procedure p\n fix vector v(3) 1 2 3\n print v(1)+v(2)+v(3)\n print %rows(v)\nend\n@p\n@p\n",
       {6, 3, 6, 3}, {}},
      {"values over lines, signs", "{\n fix rectangular m(2,2)\n 1.5 -2\n 3 4.5\n print 2*(m(1,1)+m(2,2))\n print %cols(m)\n}\n",
       {12, 2}, {}},
      {"integer elements", "{\n fix vector[integer] k(2) 7 8\n print k(2)-k(1)\n}\n", {1}, {}},
      {"no dimensions", "{\n fix vector v 1 2\n}\n", {}, {124}},
      // the input then ends inside the open block: error 4200
      {"too few values", "{\n fix vector v(4) 1 2 3", {}, {703, 4200}},
  };
  ExpectCases(cases, "", true);
}

// A menu without windows is answered "cancelled"; a hook that picks runs that choice.
TEST_F(CompiledRunner, MenusRunThePickedChoice) {
  const char* program =
      "menu \"Pick\"\n choice \"one\"\n  print 1\n choice \"two\"\n  print 2\n choice \"three\"\nend menu\nprint 9\n"
      "print %menustatus\n";
  ResetInterpreter(false);
  BlockRun r = RunProgram(program);
  EXPECT_EQ(r.errors, Errors{});
  EXPECT_EQ(r.printed, (Ints{9, 0}));
  static std::vector<std::string> offered;
  offered.clear();
  MenuHooks& hooks = GetMenuHooks();
  hooks.begin = [](const char* title) { offered.emplace_back(std::string("title ") + title); };
  hooks.add = [](const char* label) { offered.emplace_back(label); };
  hooks.show = [] { return 2; };
  r = RunProgram(program);
  EXPECT_EQ(r.printed, (Ints{2, 9, 2}));
  EXPECT_EQ(offered, (std::vector<std::string>{"title Pick", "one", "two", "three"}));
  // A choice without a body goes straight on after the menu.
  hooks.show = [] { return 3; };
  r = RunProgram(program);
  EXPECT_EQ(r.printed, (Ints{9, 3}));
  // Thirteen choices: only the first twelve are offered.
  std::string many = "menu \"Many\"\n";
  for (int k = 1; k <= 13; ++k) many += " choice \"c" + std::to_string(k) + "\"\n  print " + std::to_string(k) + "\n";
  many += "end\n";
  offered.clear();
  hooks.show = [] { return 12; };
  r = RunProgram(many);
  EXPECT_EQ(r.printed, (Ints{12}));
  EXPECT_EQ(offered.size(), 13u);
  hooks = MenuHooks{};
}

TEST_F(CompiledRunner, MenuCompileErrors) {
  const ProgramCase cases[] = {
      {"statement inside a menu", "menu \"m\"\n print 1\nend\n", {}, {1006}},
      {"choice outside a menu", "{\n choice \"x\"\n}\n", {}, {1005}},
      {"menu without a title", "menu\n", {}, {303, 4200}},
  };
  ExpectCases(cases);
}

// A reset from inside running compiled code is refused, and the run unwinds cleanly.
TEST_F(CompiledRunner, ResetWhileCompiledCodeRunsIsAnError) {
  HandlerAction() = [] { ResetInterpreter(true); };
  const BlockRun r = RunProgram("do i=1,3\n print i\nend do\n");
  HandlerAction() = nullptr;
  EXPECT_EQ(r.errors, Errors{1026});
  EXPECT_EQ(r.printed, Ints{1});
  EXPECT_EQ(CompiledDepth(), 0);
  EXPECT_EQ(GetInterpreterState().mode, kModeTopLevel);
}

// An instruction run from compiled code reads the "#" lines after it as its cards; the
// values are evaluated each time.
TEST_F(CompiledRunner, CardsAreReadFromCompiledCode) {
  static std::vector<std::int64_t> sums;
  sums.clear();
  HandlerAction() = [] {
    const CardValues card = ReadSupplementaryCard(language::kTypeInteger, 0, true);
    std::int64_t sum = 0;
    for (std::int64_t w : card.words) sum += w;
    sums.push_back(sum);
  };
  const BlockRun r = RunProgram("do i=1,2\n print i\n # 10 20 i\nend do\n");
  HandlerAction() = nullptr;
  EXPECT_EQ(r.errors, Errors{});
  EXPECT_EQ(sums, (std::vector<std::int64_t>{31, 32}));
}

}  // namespace
}  // namespace quob::interp::testing

namespace quob::interp::testing {
namespace {

// OPTION ALIAS gives an option a second name; writing either sets the one option.
TEST_F(CompiledRunner, OptionAliasesWriteTheirOption) {
  const char* definition =
      "procedure opt\n option integer times 2\n option switch loud\n option alias count times\n"
      " option alias shout loud\n print 10*times+loud\nend\n";
  const ProgramCase cases[] = {
      {"neither name", "@opt\n", {20}, {}},
      {"the alias", "@opt(count=5)\n", {50}, {}},
      {"the option itself", "@opt(times=7)\n", {70}, {}},
      {"a switch through its alias", "@opt(shout)\n@opt(noshout,count=1)\n", {21, 10}, {}},
      {"in a loop", "do i=1,2\n @opt(count=i)\nend do\n", {10, 20}, {}},
  };
  ExpectCases(cases, definition, true);
  const ProgramCase errors[] = {
      {"an alias of no option", "procedure bad\n option alias count times\nend\n", {}, {203}},
  };
  ExpectCases(errors);
}

}  // namespace
}  // namespace quob::interp::testing

namespace quob::interp::testing {
namespace {

std::vector<std::string>& UsageLines() {
  static std::vector<std::string> lines;
  return lines;
}

// With the symbol-usage switch on, a procedure's END lists the locals it never used, and
// a global used inside it is reported with its line.
TEST_F(CompiledRunner, UsageListingOfAProcedure) {
  language::LanguageHooks& hooks = language::GetLanguageHooks();
  const auto previous = hooks.print;
  hooks.print = [](const char* format, va_list) { UsageLines().emplace_back(format); };
  UsageLines().clear();
  language::GetCompileScope().usage_check = true;
  const BlockRun r =
      RunProgram("compute g=3\nprocedure p a b c\n compute g=a+g\n print c\nend\n@p 1 2 5\nprint g\n");
  language::GetCompileScope().usage_check = false;
  hooks.print = previous;
  EXPECT_EQ(r.errors, Errors{});
  EXPECT_EQ(r.printed, (Ints{5, 4}));
  // B alone is unused: C is used by an instruction record, read only when it runs.
  EXPECT_EQ(UsageLines(), (std::vector<std::string>{"%s, line %ld%28tUsing %s as %s\n",
                                                    "%s, %28t%s Declared as %s. Not Used\n"}));
}

// The loop yields and checks for a stop every few hundred quick records: a stop request
// raised at a yield ends a long loop early, and the program goes on after it.
TEST_F(CompiledRunner, AStopAtAYieldEndsALongLoop) {
  static int yields = 0;
  yields = 0;
  runtime::ApplicationHooks& hooks = runtime::GetApplicationHooks();
  const auto previous = hooks.pump_messages;
  hooks.pump_messages = [](int immediate) {
    if (immediate == 0 && ++yields == 5) runtime::ReportError(1);
  };
  const BlockRun r = RunProgram("compute n=0\ndo i=1,10000000\n compute n=n+1\nend do\nprint n\n");
  hooks.pump_messages = previous;
  EXPECT_EQ(r.errors, (Errors{1}));
  ASSERT_EQ(r.printed.size(), 1u);
  EXPECT_GT(r.printed[0], 0);
  EXPECT_LT(r.printed[0], 5000);
}

}  // namespace
}  // namespace quob::interp::testing

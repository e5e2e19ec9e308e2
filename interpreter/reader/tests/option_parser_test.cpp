// Option lists: defaults, switches with and without NO, choices, typed values, synonyms,
// the errors of malformed lists, and new defaults.
#include "interpreter/reader/option_parser.h"

#include <string>
#include <string_view>

#include "interpreter/blocks/compiled_runner.h"
#include "interpreter/blocks/declarations.h"
#include "interpreter/instructions/interpreter_handlers.h"
#include "interpreter/reader/option_values.h"
#include "interpreter/testing/program_test_util.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/symbol_table.h"
#include "runtime/text/text_source.h"

namespace quob::interp::testing {
namespace {

// Positions of options in the option lists of PRINT, FIND and CALENDAR.
constexpr int kPriDates = 0, kPriNumber = 1, kPriPicture = 2, kPriWidth = 3;
// Positions count from 0 in the order of the descriptor table and must follow any change to it.
// CALENDAR's options start A, Q, M, D, W, which puts D at 3 and W at 4.
constexpr int kFinIterations = 3, kFinMethod = 4, kFinCriterion = 7;
constexpr int kCalDaily = 3, kCalWeekly = 4;
// MVSTATS and its FRACTILE option, which takes a REAL or an array.
constexpr int kMVS = 111, kMvsFraction = 9;

class Options : public ProgramTest {
 protected:
  //! The option records the single instruction of the program found.
  std::vector<OptionRecord> OptionsOf(const std::string& program) {
    // Exactly one recorded instruction is expected. Records pile up from run to run, so a test
    // that calls this again clears SeenInstructions first; with any other count the result is
    // empty, and callers check for that before they index.
    const RunResult r = Run(program);
    EXPECT_EQ(r.status, 0) << program << "\n" << r.output;
    if (SeenInstructions().size() != 1) return {};
    return SeenInstructions()[0].options;
  }
};

TEST_F(Options, ValuesOfSwitchesChoicesAndIntegers) {
  const struct {
    const char* program;
    int option;
    // Choices yield their number counted from 1: in SIM GEN BFG ANN GA CG EVA GRI, bfgs is 3 and
    // EVALUATE is 7.
    std::int64_t value;
    // This is 0 when the value comes from the table, and also for switches and choices. WIDTH thus
    // shows 15 with type 0 by default, but 9 with kTypeInteger after width=9.
    std::int64_t type;
    bool given;
  } cases[] = {
      {"print 1 1\n", kPriDates, 1, 0, false},  // a switch that is on by default
      {"print 1 1\n", kPriWidth, 15, 0, false},
      {"print(nodates) 1 1\n", kPriDates, 0, 0, true},
      {"print(dat) 1 1\n", kPriDates, 1, 0, true},
      {"print(dates=0) 1 1\n", kPriDates, 0, 0, true},
      {"print(nodates=2) 1 1\n", kPriDates, 2, 0, true},  // with "=" the prefix is ignored
      {"print(number=7) 1 1\n", kPriNumber, 7, language::kTypeInteger, true},
      {"print(dates , width = 9 ) 1 1\n", kPriWidth, 9, language::kTypeInteger, true},
      {"find(method=bfgs)\n", kFinMethod, 3, 0, true},
      {"find(meth=EVALUATE)\n", kFinMethod, 7, 0, true},
      {"find(method=8)\n", kFinMethod, 8, 0, true},  // a number selects the choice
      {"find\n", kFinMethod, 1, 0, false},
      {"find\n", kFinIterations, 100, 0, false},
      {"calendar(weekly)\n", kCalWeekly, 1, 0, true},  // WEE stands for W
      {"calendar(daily)\n", kCalDaily, 1, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    SeenInstructions().clear();
    const std::vector<OptionRecord> options = OptionsOf(c.program);
    ASSERT_GT(options.size(), static_cast<std::size_t>(c.option));
    EXPECT_EQ(options[c.option].value, c.value);
    EXPECT_EQ(options[c.option].type_id, c.type);
    EXPECT_EQ(options[c.option].given != 0, c.given);
  }
}

TEST_F(Options, RealAndStringValuesArePointers) {
  double criterion = 0.0;
  std::string picture;
  // The pointers are followed while the instruction runs and their contents are copied into
  // locals, so nothing depends on how long the values live afterwards. One action serves both
  // statements and tells them apart by instruction number.
  HandlerAction() = [&] {
    const OptionRecord* options = CurrentOptions();
    if (CurrentInstruction().number == kFIN) {
      ASSERT_EQ(options[kFinCriterion].type_id, language::kTypeReal);
      criterion = *reinterpret_cast<const double*>(options[kFinCriterion].value);
    } else {
      ASSERT_EQ(options[kPriPicture].type_id, language::kTypeString);
      picture = reinterpret_cast<const char*>(options[kPriPicture].value);
    }
  };
  const RunResult r = Run("find(cvcrit=0.125)\nprint(picture=\"*.##\") 1 1\n");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(criterion, 0.125);
  EXPECT_EQ(picture, "*.##");
  // Not given: a null pointer.
  SeenInstructions().clear();
  // The action insists on a typed criterion and follows its pointer. For a bare FIND the type is 0
  // and the value null, so the action has to be removed before this run.
  HandlerAction() = nullptr;
  const std::vector<OptionRecord> options = OptionsOf("find\n");
  ASSERT_FALSE(options.empty());
  EXPECT_EQ(options[kFinCriterion].value, 0);
}

// An output option (a reference kind, MCOV's OPG) hands over the variable's address, at top
// level and in compiled code; a REAL input option (LAGS) still gets a copy of its value.
TEST_F(Options, OutputRealOptionsAreTheVariablesAddress) {
  constexpr int kMCO = 138, kMcoLags = 12, kMcoOpg = 20;
  // The block compiler is installed for this test only.
  struct KeepSteps {
    // The steps are copied when the object is built, which must happen before
    // InstallBlockCompiler. The destructor puts them back on every return, including the early one
    // of a failed ASSERT.
    BlockCompilerSteps saved = GetBlockCompilerSteps();
    ~KeepSteps() { GetBlockCompilerSteps() = saved; }
  } keep_steps;
  InstallInterpreterHandlers();
  InstallBlockInstructionHandlers();
  InstallBlockCompiler();
  // Registered after the installs, so that none of them can put another handler in place of the
  // recording one.
  RegisterInstructionHandler(kMCO, &RecordingHandler);
  // Each call writes a different number, 1.0 and then 2.0, so X and Y show which call reached
  // them.
  double written = 1.0;
  HandlerAction() = [&] {
    const OptionRecord* options = CurrentOptions();
    ASSERT_EQ(options[kMcoOpg].type_id, language::kTypeReal);
    ASSERT_EQ(options[kMcoLags].type_id, language::kTypeReal);
    ASSERT_NE(options[kMcoOpg].value, 0);
    *reinterpret_cast<double*>(options[kMcoOpg].value) = written;
    *reinterpret_cast<double*>(options[kMcoLags].value) = -1.0;
    written += 1.0;
  };
  // The first MCOV runs at top level; the second stands in a DO loop with a single pass and goes
  // through the block compiler. Both calls also write -1.0 through the LAGS pointer, so a final
  // 2.0 proves that it leads to a copy in either case.
  const RunResult r = Run(
      "compute x = 0.0\ncompute y = 0.0\ncompute lags = 2.0\nmcov(opg=x,lags=lags)\n"
      "do i=1,1\nmcov(opg=y,lags=lags)\nend do i\n");
  ASSERT_EQ(r.status, 0) << r.output;
  ASSERT_EQ(SeenInstructions().size(), 2u);
  const auto value_of = [](const char* name) {
    language::SymbolEntry entry{};
    EXPECT_TRUE(language::FindSymbol(name, &entry, 0)) << name;
    // A name without an object gives -999.0, which matches none of the expected values, instead of
    // following a null pointer.
    return entry.value.object == nullptr ? -999.0 : *static_cast<const double*>(entry.value.object);
  };
  EXPECT_EQ(value_of("X"), 1.0);
  EXPECT_EQ(value_of("Y"), 2.0);
  EXPECT_EQ(value_of("LAGS"), 2.0);  // written through its copy only
}

TEST_F(Options, MalformedListsAreNumberedParseErrors) {
  const struct {
    const char* program;
    // Different mistakes can share a number: 203 covers an empty list, an empty item and an
    // unknown name. 204 is a repeated option, even through a synonym, as w and weekly both mean W.
    // METHOD accepts 1 to 8, so both 9 and 0 give 4240.
    int error;
  } cases[] = {
      {"print() 1 1\n", 203},
      {"print(,) 1 1\n", 203},
      {"print(bogus) 1 1\n", 203},
      {"print(dates width=3) 1 1\n", 202},
      {"print(dates,dat) 1 1\n", 204},
      {"calendar(w,weekly)\n", 204},
      {"print(nonumber=3) 1 1\n", 205},
      {"print(number) 1 1\n", 208},
      {"print(number=3)x 1\n", 104},
      {"print+1\n", 201},
      {"find(method=9)\n", 4240},  // eight choices
      {"find(method=0)\n", 4240},
      {"find(method=.)\n", 207},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const RunResult r = Run(c.program);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(runtime::LastErrorNumber, c.error) << r.output;
    // The error has to stop the statement before its handler is called, so that no instruction
    // runs with a half-read list.
    EXPECT_TRUE(SeenInstructions().empty());
  }
}

TEST_F(Options, ABlankBeforeTheParenthesisMeansNoOptions) {
  // The parenthesis opens an option list only when it touches the keyword. After the blank, (3) is
  // read as an expression and becomes the first parameter.
  const RunResult r = Run("print (3) 3");
  EXPECT_EQ(r.status, 0) << r.output;
  ASSERT_EQ(SeenInstructions().size(), 1u);
  EXPECT_EQ(SeenInstructions()[0].parameters.at(0).integer, 3);
  EXPECT_EQ(SeenInstructions()[0].options[kPriNumber].given, 0);
}

TEST_F(Options, TheStatementAfterAFailedOneStartsFromTheDefaults) {
  // NUMBER and WIDTH have already been read when bogus fails. Their values must not reach the
  // second PRINT, which sees NUMBER as 0 and WIDTH as 15. The status is 1 for the earlier error
  // even though the second statement runs.
  const RunResult r = Run("print(number=3,width=4,bogus) 1 1\nprint 2 2\n", true);
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(SeenInstructions().size(), 1u);
  const std::vector<OptionRecord>& options = SeenInstructions()[0].options;
  EXPECT_EQ(options[kPriNumber].given, 0);
  EXPECT_EQ(options[kPriNumber].value, 0);
  EXPECT_EQ(options[kPriWidth].value, 15);
}

// A default for an INTEGER output option (INPUT's STATUS) holds the variable's address; the
// reset frees the variable, so the default goes back to none, while defaults held by value
// (PRINT's WIDTH) live on.
TEST_F(Options, AResetDropsDefaultsThatPointAtVariables) {
  constexpr int kINP = 74, kInpStatus = 2;
  // DEFAULT changes the working table, which outlives the test, so the destructor restores it for
  // the tests that follow, however this one ends.
  struct KeepDefaults {
    ~KeepDefaults() { ResetOptionDescriptorTable(); }
  } keep_defaults;
  InstallInterpreterHandlers();
  RegisterInstructionHandler(kINP, &RecordingHandler);
  HandlerAction() = [] {
    const OptionRecord& status = CurrentOptions()[kInpStatus];
    // The null check matters for the later calls: INPUT after the reset has lost its default, and
    // PRINT has PICTURE at this same position 2, null when not given.
    if (status.value != 0) *reinterpret_cast<std::int64_t*>(status.value) = 7;
  };
  // STATUS gets the address of ST, so the 7 written by the first INPUT shows up in the DISPLAY
  // output. A default that still pointed at ST after END(RESET) would make the second INPUT write
  // to freed memory.
  const RunResult r = Run(
      "compute st = 0\ndefault input(status=st)\ndefault print(width=20)\ninput\ndisplay st\n"
      "end(reset)\ninput\nprint\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find('7'), std::string::npos) << r.output;
  ASSERT_EQ(SeenInstructions().size(), 3u);
  EXPECT_NE(SeenInstructions()[0].options[kInpStatus].value, 0);
  EXPECT_EQ(SeenInstructions()[1].options[kInpStatus].value, 0);
  EXPECT_EQ(OptionDescriptorOf(kINP, kInpStatus)[kOptionDefaultSlot], 0);
  EXPECT_EQ(SeenInstructions()[2].options[kPriWidth].value, 20);
}

// What a handler reads through the option reader, for each option type, with the value
// written in the statement, set by DEFAULT, or both (the statement wins).
TEST_F(Options, HandlersReadValuesGivenOrSetByDefault) {
  struct KeepDefaults {
    ~KeepDefaults() { ResetOptionDescriptorTable(); }
  } keep_defaults;
  InstallInterpreterHandlers();
  InstallBlockInstructionHandlers();  // DECLARE
  RegisterInstructionHandler(kPRI, &RecordingHandler);
  RegisterInstructionHandler(kFIN, &RecordingHandler);
  RegisterInstructionHandler(kMVS, &RecordingHandler);
  struct Seen {
    std::int64_t integer = 0;
    double real = 0.0;
    std::string text;
    // Here set means a value from the statement or from DEFAULT, given means one from the
    // statement itself, and on is the value read as a switch. After default print(nodates), a bare
    // PRINT has on false, set true and given false.
    bool on = false, set = false, given = false;
    std::int64_t type = 0;  // an option of any type: the type of its value
    double last = 0.0;      // and the last element of an array value
  };
  const std::string series = "declare series x\n";  // MVSTATS reads a series
    // Integer readings of reals drop the fraction, so 0.25 is wanted as 0. A default of 0.0 still
    // counts as set, which the value alone could not show. An array default is copied when DEFAULT
    // runs: p later changes from 0.5 to 0.9, and the handler still reads 0.5.
    const struct {
    const char* program;
    int option;
    Seen wanted;
  } cases[] = {
      {"print 1 1\n", kPriNumber, {0, 0, "", false, false, false}},
      {"print(number=7) 1 1\n", kPriNumber, {7, 0, "", true, true, true}},
      {"default print(number=7)\nprint 1 1\n", kPriNumber, {7, 0, "", true, true, false}},
      {"default print(number=7)\nprint(number=3) 1 1\n", kPriNumber, {3, 0, "", true, true, true}},
      {"print 1 1\n", kPriPicture, {0, 0, "", false, false, false}},
      {"print(picture=\"*.#\") 1 1\n", kPriPicture, {0, 0, "*.#", true, true, true}},
      {"default print(picture=\"*.##\")\nprint 1 1\n", kPriPicture, {0, 0, "*.##", true, true, false}},
      {"default print(picture=\"*.##\")\nprint(picture=\"*\") 1 1\n", kPriPicture, {0, 0, "*", true, true, true}},
      {"find\n", kFinCriterion, {0, 0.0, "", false, false, false}},
      {"find(cvcrit=0.5)\n", kFinCriterion, {0, 0.5, "", true, true, true}},
      {"default find(cvcrit=0.25)\nfind\n", kFinCriterion, {0, 0.25, "", true, true, false}},
      {"default find(cvcrit=0.25)\nfind(cvcrit=2)\n", kFinCriterion, {2, 2.0, "", true, true, true}},
      {"default find(method=bfgs)\nfind\n", kFinMethod, {3, 0, "", true, true, false}},
      {"default print(nodates)\nprint 1 1\n", kPriDates, {0, 0, "", false, true, false}},
      {"default print(nodates)\nprint(dates) 1 1\n", kPriDates, {1, 0, "", true, true, true}},
      {"mvstats x\n", kMvsFraction, {0, 0.0, "", false, false, false, 0}},
      {"mvstats(fra=0.25) x\n", kMvsFraction, {0, 0.25, "", false, true, true, language::kTypeReal}},
      {"default mvstats(fra=0.25)\nmvstats x\n", kMvsFraction, {0, 0.25, "", false, true, false, language::kTypeReal}},
      {"default mvstats(fra=0.0)\nmvstats x\n", kMvsFraction, {0, 0.0, "", false, true, false, language::kTypeReal}},
      {"default mvstats(fra=1)\nmvstats x\n", kMvsFraction, {1, 1.0, "", false, true, false, language::kTypeInteger}},
      {"default mvstats(fra=||0.25,0.75||)\ncompute w = ||9.0,9.0||\nmvstats x\n", kMvsFraction,
       {0, 0.0, "", false, true, false, language::kTypeVectorReal, 0.75}},
      {"compute p = ||0.5||\ndefault mvstats(fra=p)\ncompute p = ||0.9||\nmvstats x\n", kMvsFraction,
       {0, 0.0, "", false, true, false, language::kTypeVectorReal, 0.5}},
      // the copy of an array outlives a reset, as a number does
      {"default mvstats(fra=||0.5||)\nend(reset)\ndeclare series x\nmvstats x\n", kMvsFraction,
       {0, 0.0, "", false, true, false, language::kTypeVectorReal, 0.5}},
      {"default mvstats(fra=0.25)\nend(reset)\ndeclare series x\nmvstats x\n", kMvsFraction,
       {0, 0.25, "", false, true, false, language::kTypeReal}},
      {"default mvstats(fra=0.25)\nmvstats(fra=||0.5||) x\n", kMvsFraction,
       {0, 0.0, "", false, true, true, language::kTypeVectorReal, 0.5}},
      {"default mvstats(fra=||0.5||)\nmvstats(fra=0.75) x\n", kMvsFraction, {0, 0.75, "", false, true, true, language::kTypeReal}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    // Defaults set by earlier cases would otherwise leak into this one; a case that wants nothing
    // set, such as the bare MVSTATS, depends on the built-in values.
    ResetOptionDescriptorTable();
    Seen seen;
    const bool any = std::string_view(c.program).find("mvstats") != std::string_view::npos;
    HandlerAction() = [&] {
      seen.integer = OptionInteger(c.option);
      if (c.option == kFinCriterion) seen.real = OptionReal(c.option);
      if (any) {
        seen.type = OptionValueType(c.option);
        // OptionReal reads either scalar type, turning an integer 1 into 1.0. For an array the
        // integer reading is an address with no predictable value, so the else branch sets it to 0
        // to match the wanted one.
        if (seen.type == language::kTypeReal || seen.type == language::kTypeInteger) seen.real = OptionReal(c.option);
        else seen.integer = 0;  // an array's address
        const auto* array = seen.type == language::kTypeVectorReal ? static_cast<language::MATRIX*>(OptionObject(c.option)) : nullptr;
        if (array != nullptr && array->ElementCount() > 0)
          seen.last = static_cast<const double*>(array->RawData())[array->ElementCount() - 1];
      }
      // An unset PICTURE returns a null pointer, which must not be assigned to a std::string; the
      // text then stays empty.
      if (const char* text = c.option == kPriPicture ? OptionText(c.option) : nullptr) seen.text = text;
      seen.on = c.option == kPriPicture ? OptionText(c.option) != nullptr : OptionSwitch(c.option);
      seen.set = OptionSet(c.option);
      seen.given = OptionGiven(c.option);
    };
    // MVSTATS cases need the series declared first. Those with END(RESET) declare it again in
    // their own text, because the reset frees the variables.
    const RunResult r = Run(any ? series + c.program : std::string(c.program));
    ASSERT_EQ(r.status, 0) << r.output;
    if (c.option != kPriPicture) {
      EXPECT_EQ(seen.integer, c.wanted.integer);
    }
    if (any) {
      EXPECT_EQ(seen.type, c.wanted.type);
      EXPECT_DOUBLE_EQ(seen.real, c.wanted.real);
      EXPECT_DOUBLE_EQ(seen.last, c.wanted.last);
    } else if (c.option == kFinCriterion) {
      EXPECT_DOUBLE_EQ(seen.real, c.wanted.real);
    } else {
      EXPECT_EQ(seen.on, c.wanted.on);
    }
    EXPECT_EQ(seen.text, c.wanted.text);
    EXPECT_EQ(seen.set, c.wanted.set);
    EXPECT_EQ(seen.given, c.wanted.given);
  }
}

class OptionDefaults : public ParseTest {};

TEST_F(OptionDefaults, ValuesCanBecomeTheNewDefaults) {
  const std::int64_t count = InstructionRowOf(kPRI).option_count;
  runtime::StringSource source("(width=20,nodates)\n");
  // In this mode the parsed values go into the working table: WIDTH becomes 20, and the NO prefix
  // stores 0 for DATES.
  ASSERT_EQ(ErrorOf([&] { ParseOptions(source, kPRI, count, FirstOptionDescriptor(kPRI), kOptionsSetDefaults); }), 0);
  EXPECT_EQ(OptionDescriptorOf(kPRI, kPriWidth)[kOptionDefaultSlot], 20);
  EXPECT_EQ(OptionDescriptorOf(kPRI, kPriDates)[kOptionDefaultSlot], 0);
  // The next statement starts from them.
  runtime::StringSource next(" 1\n");
  // The text starts with a blank, so there is no option list and the records are filled from the
  // table alone; the values follow the new defaults while given stays 0.
  ParseOptions(next, kPRI, count, FirstOptionDescriptor(kPRI), kOptionsExecute);
  EXPECT_EQ(CurrentOptions()[kPriWidth].value, 20);
  EXPECT_EQ(CurrentOptions()[kPriWidth].given, 0);
  EXPECT_EQ(CurrentOptions()[kPriDates].value, 0);
}

TEST_F(OptionDefaults, TheChoiceNumberOfATextNeedsAChoiceBeingParsed) {
  // A choice number depends on the option whose choices are searched. BFGS is 3 for FIND's METHOD,
  // but with no option being parsed there is no list to search, and the result is -1.
  EXPECT_EQ(OptionChoiceNumber("BFGS"), -1);
}

}  // namespace
}  // namespace quob::interp::testing

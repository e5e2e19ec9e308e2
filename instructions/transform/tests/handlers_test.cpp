// The handlers read the parameter and option blocks; ALL, SCR, INQUIRE and the labels.
#include <cstring>
#include <fstream>
#include <sstream>

#include "instructions/transform/all_scr.h"
#include "instructions/transform/series/inquire_instruction.h"
#include "instructions/transform/series/series_labels.h"
#include "instructions/transform/tests/transform_test_util.h"
#include "instructions/transform/transform_handlers.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_descriptors.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/matrix.h"
#include "language/series_tables.h"
#include "language/working_calendar.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_device.h"

namespace quob::transform::testing {
namespace {

// Drives the handlers as the interpreter would: Begin selects an instruction and loads its
// defaults, the small helpers append parameters or set options, and Dispatch calls the installed
// handler. Parameters are positional, so the helpers must be called in the order of the
// instruction's parameter list, and after Begin, which clears them. Results are read back from
// series, reserved scalars, variables or a text file. Some tests call the functions beneath the
// handlers directly.
class HandlerTest : public TransformTest {
 protected:
  void SetUp() override {
    TransformTest::SetUp();
    interp::ResetInterpreterState();
    interp::ResetInstructionHandlers();
    InstallTransformHandlers();
  }
  void TearDown() override {
    interp::ResetInstructionHandlers();
    TransformTest::TearDown();
  }
  // Makes an instruction current with its default options and no parameters.
  static void Begin(const char* key) {
    const int number = InstructionNumberOf(key);
    interp::CurrentInstruction().number = number;
    std::strncpy(interp::CurrentInstruction().key, key, 7);
    const interp::InstructionRow& row = interp::InstructionRowOf(number);
    // Reloading the defaults removes what an earlier Switch left in the shared option block.
    interp::LoadOptionDefaults(interp::CurrentOptions(), row.option_count, interp::FirstOptionDescriptor(number));
    interp::CurrentParameters().Clear();
  }
  static void Integer(std::int64_t v) {
    interp::ParameterRecord& r = interp::CurrentParameters().HandOut();
    r.type = language::kTypeInteger;
    r.value[0] = v;
  }
  // Takes a record without filling it, which keeps the later parameters in their places.
  static void Absent() { interp::CurrentParameters().HandOut(); }
  static void SeriesArg(language::SERIES* s) {
    interp::ParameterRecord& r = interp::CurrentParameters().HandOut();
    r.type = language::kTypeSeriesReal;
    r.value[0] = reinterpret_cast<std::int64_t>(s);
  }
  // Passes the address of a variable, through which the handler returns its answer. The variable
  // must therefore outlive the Dispatch call.
  static void Variable(std::int64_t* v) {
    interp::ParameterRecord& r = interp::CurrentParameters().HandOut();
    r.type = language::kTypePointerAny;
    r.value[0] = reinterpret_cast<std::int64_t>(v);
  }
  // Sets both the value and the given mark, since an option can be treated differently when it was
  // merely defaulted.
  static void Switch(int k, bool on) {
    interp::CurrentOptions()[k].value = on ? 1 : 0;
    interp::CurrentOptions()[k].given = 1;
  }
  // Goes through the handler table instead of calling a handler by name, so a wrong entry in the
  // table shows up as a wrong result.
  static void Dispatch(const char* key) { interp::FindInstructionHandler(InstructionNumberOf(key))(); }
};

TEST_F(HandlerTest, EveryKeyHasAHandler) {
  for (const char* key : {"SET", "CSE", "SMP", "STA", "SST", "UNI", "ZER", "SEA", "ACC", "LOG", "EXP", "SQR", "MOV",
                          "ADD", "SUB", "MUL", "DIV", "LAB", "CLA", "EQV", "CEQ", "INQ", "SAM", "ORD", "TAB", "CLE",
                          "MAK", "ALL", "SCR"}) {
    // Number 0 means the key is unknown. The assertion stops there, before a lookup with that
    // number.
    ASSERT_NE(InstructionNumberOf(key), 0) << key;
    EXPECT_NE(interp::FindInstructionHandler(InstructionNumberOf(key)), nullptr) << key;
  }
}

TEST_F(HandlerTest, KeysPickTheOperation) {
  language::SERIES* x = Series("X", {1, 4, 9});
  language::SERIES* y = Series("Y");
  struct Case {
    const char* key;
    std::vector<double> expected;
  };
  const Case cases[] = {{"SQR", {1, 2, 3}}, {"ACC", {1, 5, 14}}, {"MOV", {1, 4, 9}}};
  for (const Case& c : cases) {
    Begin(c.key);
    // The order is source, start, end, target. With both ends absent the whole of X is used.
    SeriesArg(x), Absent(), Absent(), SeriesArg(y);
    Dispatch(c.key);
    // ACC gives running sums: 1, 1 + 4 = 5, 5 + 9 = 14.
    EXPECT_EQ(Values(y, 1, 3), c.expected) << c.key;
  }
  Begin("DIV");
  // DIV takes two sources before the range. X divided by itself over entries 2 to 3 gives 1 in
  // each.
  SeriesArg(x), SeriesArg(x), Integer(2), Integer(3), SeriesArg(y);
  Dispatch("DIV");
  EXPECT_EQ(Values(y, 2, 3), (std::vector<double>{1, 1}));
  Begin("ZER");
  SeriesArg(y), Integer(1), Integer(2);
  Dispatch("ZER");
  EXPECT_EQ(Values(y, 1, 2), (std::vector<double>{0, 0}));
}

TEST_F(HandlerTest, StatsWithoutPrintPublishes) {
  Begin("STA");
  SeriesArg(Series("X", {1, 2, 3, 4}));
  Switch(0, false);  // NOPRINT
  Dispatch("STA");
  EXPECT_EQ(Reserved("%MEAN"), 2.5);
  EXPECT_EQ(Reserved("%NOBS"), 4.0);
  Begin("STA");
  // STA without a series parameter is error 1210.
  EXPECT_EQ(ErrorOf([] { Dispatch("STA"); }), 1210);
}

TEST_F(HandlerTest, StatsAndTablePrintToOutput) {
  runtime::CreateStandardUnits();
  const std::string path = ::testing::TempDir() + "transform_report_output.txt";
  runtime::OpenUnitFile(runtime::GetUnitTable(), "RESULTS", path.c_str(), runtime::kModeWrite | runtime::kModeCreate);
  ASSERT_NE(runtime::OpenUnit(runtime::GetUnitTable(), "RESULTS", runtime::kModeWrite | runtime::kModeCreate,
                              runtime::kTextFileType),
            nullptr);
  // The handlers write to OUTPUT, and the alias sends that to the file opened as RESULTS.
  runtime::AliasUnit(runtime::GetUnitTable(), "OUTPUT", "RESULTS", false);
  language::SERIES* x = Series("X", {1, 2, 3, 4, 5});
  Begin("STA");
  SeriesArg(x);
  Switch(6, true);  // FRACTILES
  ASSERT_EQ(ErrorOf([] { Dispatch("STA"); }), 0) << (Messages().empty() ? "" : Messages().back());
  Begin("TAB");
  // The two absent records stand for the range, so the series arrives as parameter 3, where
  // TABLE's list begins.
  Absent(), Absent(), SeriesArg(x);
  ASSERT_EQ(ErrorOf([] { Dispatch("TAB"); }), 0) << (Messages().empty() ? "" : Messages().back());
  // The units are released before the file is read, so that no output is still waiting in a
  // buffer.
  runtime::ReleaseAllUnits();
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // Both reports go to the same file; the texts are searched for anywhere in it, so column layout
  // doesn't matter.
  for (const char* expected : {"Statistics on Series X", "Observations", "Sample Mean", "Jarque-Bera", "Median",
                               "Std Error", "Maximum"})
    EXPECT_NE(text.str().find(expected), std::string::npos) << expected << "\n" << text.str();
}

TEST_F(HandlerTest, AllSetsLengthAndScrNumbersSeries) {
  const std::int64_t before = language::RealSeriesCount();
  Begin("ALL");
  Integer(60);
  Dispatch("ALL");
  EXPECT_EQ(language::GetSampleState().default_length, 60);
  EXPECT_EQ(language::GetSampleState().smpl_end, 60);
  EXPECT_EQ(language::RealSeriesCount(), before);  // one parameter: no series made
  std::int64_t first = 0;
  Begin("SCR");
  // Requests 3 series over entries 5 to 9. The variable receives the number before the first one,
  // hence first + k in the loop.
  Integer(3), Integer(5), Integer(9), Variable(&first);
  Dispatch("SCR");
  for (std::int64_t k = 1; k <= 3; ++k) {
    const language::SERIES* s = language::GetSeriesByNumber(first + k);
    ASSERT_NE(s, nullptr);
    EXPECT_LE(s->StorageFirst(), 5);  // storage starting at 2 to 9 starts at 1
    EXPECT_EQ(s->StorageLast(), 9);
    EXPECT_TRUE(IsNA(s->Value(7)));
  }
  struct Case {
    std::int64_t number, length, equations, maxvar;
    int error;
  };
  // In turn: a negative number of series, series without a length, a negative number of equations,
  // and equations without room for terms.
  const Case cases[] = {{-1, 10, 0, 0, 1502}, {2, 0, 0, 0, 1502}, {0, 10, -1, 0, 1502}, {0, 10, 2, 0, 1502}};
  for (const Case& c : cases)
    EXPECT_EQ(ErrorOf([&] { AllocateWork(c.number, c.length, c.equations, c.maxvar); }), c.error);
  language::ResetSampleState();
  // With neither an end nor a default length, the range can't be completed.
  EXPECT_EQ(ErrorOf([] { CreateScratchSeries(1, kNotGiven, kNotGiven); }), 513);
}

TEST_F(HandlerTest, InquireAnswers) {
  language::SERIES* x = Series("X", {kNA, kNA, kNA, kNA, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  const InquireAnswer a = InquireSeries(x, nullptr);
  // Four missing values lead the series, so the data run from entry 5 to 20.
  EXPECT_EQ(a.first, 5);
  EXPECT_EQ(a.last, 20);
  std::int64_t first = 0, last = 0;
  Begin("INQ");
  Variable(&first), Variable(&last);
  Switch(2, true);  // SMP, none in force
  Dispatch("INQ");
  // Both variables started at 0, so this also shows that the handler wrote the "not given" value
  // into them.
  EXPECT_EQ(first, kNotGiven);
  EXPECT_EQ(last, kNotGiven);
  Begin("INQ");
  Variable(&first), Variable(&last);
  // Fills option 0 by hand with value, type and given mark, as Switch only handles on and off.
  interp::CurrentOptions()[0] = {reinterpret_cast<std::int64_t>(Series("EMPTY")), language::kTypeSeriesReal, 1};
  Dispatch("INQ");
  EXPECT_EQ(first, 0);  // an empty series gives 0 and 0
  EXPECT_EQ(last, 0);
  language::MATRIX* m = language::MATRIX::CreateOfType(language::kTypeRectReal);
  language::MATRIX::Dimension(m, 3, 4);
  // For a matrix the two answers are rows and columns, not first and last entries.
  EXPECT_EQ(InquireMatrix(m).first, 3);
  EXPECT_EQ(InquireMatrix(m).last, 4);
  runtime::ECalendar& cal = language::WorkingCalendar();
  cal.calendar_class = runtime::kPerYear;
  cal.frequency = 4;
  // A calendar with 4 periods per year gives a seasonal span of 4.
  EXPECT_EQ(InquireSeasonal().first, 4);
  // Usable entries of a lagged list: 0 where a variable is missing.
  const language::SERIES* y = Series("Y", {1, 2, kNA, 4, 5});
  language::SERIES* ok = Series("OK");
  const InquireAnswer r = InquireRegressors({{y, 1}}, y, ok);
  EXPECT_EQ(r.first, 2);
  EXPECT_EQ(r.last, 5);
  // Entry t needs both Y(t) and Y(t - 1). Y(3) is missing, which rules out entry 3 directly and
  // entry 4 through the lag; entries 2 and 5 are complete.
  EXPECT_EQ(Values(ok, 2, 5), (std::vector<double>{1, 0, 0, 1}));
  Begin("INQ");
  EXPECT_EQ(ErrorOf([] { Dispatch("INQ"); }), 210);
}

TEST_F(HandlerTest, EquivalencesAndLabels) {
  language::SERIES* a = Series("A1", {1});
  language::SERIES* b = Series("B1", {2});
  language::SERIES* c = Series("C1", {3});
  runtime::StringSource source("gdp, cons\n  thisnameislongerthan16\n");
  const std::vector<std::string> names = ReadEquivalenceNames(source, 3);
  // Commas and line ends both separate names. Names are put in upper case and cut to 16
  // characters.
  EXPECT_EQ(names, (std::vector<std::string>{"GDP", "CONS", "THISNAMEISLONGER"}));
  NameSeries({a, b, c}, names, true, language::kTypeReal);
  EXPECT_STREQ(a->Name(), "GDP");
  language::SymbolEntry entry{};
  ASSERT_TRUE(language::FindSymbol("CONS", &entry, 0));
  // The name in the symbol table must lead to the same series object, not to a copy.
  EXPECT_EQ(entry.value.object, b);
  EXPECT_EQ(ErrorOf([&] { NameSeries({a}, {"GDP"}, true, language::kTypeReal); }), 0);  // the same series again
  // GDP already belongs to the first series, so giving it to another one is error 101.
  EXPECT_EQ(ErrorOf([&] { NameSeries({c}, {"GDP"}, true, language::kTypeReal); }), 101);
  NameSeries({c}, {"Label only"}, false, language::kTypeReal);
  EXPECT_STREQ(c->Name(), "Label only");
  // With the third argument false only the label changes, so text that isn't a valid name is
  // accepted and no symbol is entered.
  EXPECT_FALSE(language::FindSymbol("Label only", &entry, 0));
  runtime::StringSource stray("x,,y");
  // The empty place between the two commas is an error, not a skipped name.
  EXPECT_EQ(ErrorOf([&] { ReadEquivalenceNames(stray, 2); }), 103);
}

}  // namespace
}  // namespace quob::transform::testing

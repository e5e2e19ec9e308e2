// The source stack: SOURCE files nested in each other, their ends, the error context and
// the echo of program text.
#include "interpreter/testing/program_test_util.h"

namespace quob::interp::testing {
namespace {

// Runs programs that read further files through SOURCE and checks where each instruction was read,
// what an error shows of its line and which lines are echoed. RecordWhere, called before Run,
// makes each recorded instruction add its first parameter and the name of the unit being read to
// where, so a single list shows both order and nesting. The last test runs no program and calls
// MaskDataSourcePassword on single lines.
class SourceStackRun : public ProgramTest {
 protected:
  //! For each dispatched instruction: its first parameter, the depth and the unit read.
  void RecordWhere() {
    HandlerAction() = [this] {
      where.push_back(std::to_string(SeenInstructions().back().parameters.at(0).integer) + "@" +
                      GetSourceStack().Current()->Unit()->name);
    };
  }
  std::vector<std::string> where;
};

// "b.src" is named inside sub/a.src and is found in sub, beside the file that names it. When it
// ends, a.src goes on after its SOURCE line, so 12 is again read from SOURCE(1).
TEST_F(SourceStackRun, NestedFilesRunInPlaceAndResolveNamesFromTheNearestFile) {
  folder.Write("sub/a.src", "print 10 10\nsource \"b.src\"\nprint 12 12\n");
  folder.Write("sub/b.src", "print 20 20\n");
  RecordWhere();
  const RunResult r = Run("print 1 1\nsource \"sub/a.src\"\nprint 2 2\n");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(where, (std::vector<std::string>{"1@INPUT", "10@SOURCE(1)", "20@SOURCE(2)", "12@SOURCE(1)",
                                             "2@INPUT"}));
  EXPECT_EQ(GetSourceStack().Depth(), 0);  // the run's end clears the stack
}

TEST_F(SourceStackRun, AFileThatCannotBeOpenedIsAnError) {
  RecordWhere();
  const RunResult r = Run("source \"missing.src\"\nprint 1 1\n", true);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("SOURCE could not open missing.src"), std::string::npos) << r.output;
}

// The rest of the nested file is dropped, so 11 does not run, and reading goes on with the line of
// INPUT after the SOURCE statement. The status remains 1 although that line succeeds.
TEST_F(SourceStackRun, AnErrorInANestedFileReturnsToTheTopLevelSource) {
  folder.Write("bad.src", "print 10 10\nnosuch\nprint 11 11\n");
  RecordWhere();
  const RunResult r = Run("source \"bad.src\"\nprint 1 1\n", true);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(where, (std::vector<std::string>{"10@SOURCE(1)", "1@INPUT"}));
}

TEST_F(SourceStackRun, ParseErrorsShowTheLastCharactersOfTheLine) {
  const struct {
    const char* program;
    const char* context;
  } cases[] = {
      // Only characters of the line being read, up to the last one read.
      {"print 1 1\nprint(bogus=1) 1 1\n", ">>>>print(bogus=<<<<\n"},
      // At most 20 characters.
      {"print(width=12345,bogus=2) 1 1\n", ">>>>t(width=12345,bogus=<<<<\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const RunResult r = Run(c.program);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(c.context), std::string::npos) << r.output;
  }
}

// The line is already in the output as it is read, so the error only adds the closing mark, the
// message, and an opening mark before the rest of the line.
TEST_F(SourceStackRun, EchoedTextMarksTheErrorWithoutRepeatingTheLine) {
  GetInterpreterState().echo = true;
  const RunResult r = Run("print 1 1\nprint(bogus=1) 1 1\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output.substr(0, 10), "print 1 1\n");
  EXPECT_NE(r.output.find("print(bogus=<<<<\n## BOG is not a recognized option for this instruction\n>>>>\n"),
            std::string::npos)
      << r.output;
}

TEST_F(SourceStackRun, EchoFollowsTheSourceFlagsAndTheUnitMode) {
  GetInterpreterState().echo = true;
  folder.Write("quiet.src", "print 10 10\n");
  folder.Write("loud.src", "print 20 20\n");
  const RunResult r = Run("source \"quiet.src\"\nsource(echo) \"loud.src\"\nsource(echo,key) \"quiet.src\"\n");
  EXPECT_EQ(r.status, 0) << r.output;
  // Program files opened by SOURCE have the no-echo unit mode: only INPUT's lines show.
  EXPECT_EQ(r.output.find("print 10 10"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("print 20 20"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("source(echo) \"loud.src\"\n"), std::string::npos) << r.output;
  // All three files ran, so their lines are missing from the output only because they are not
  // echoed.
  EXPECT_EQ(SeenInstructions().size(), 3u);
}

TEST_F(SourceStackRun, LinesAreCountedPerSource) {
  folder.Write("f.src", "* one\n* two\nprint 1 1\n");
  std::vector<std::int64_t> lines;
  HandlerAction() = [&] { lines.push_back(GetSourceStack().Current()->LineCount()); };
  const RunResult r = Run("\n\nsource \"f.src\"\nprint 2 2\n");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(lines, (std::vector<std::int64_t>{3, 4}));
}

}  // namespace
}  // namespace quob::interp::testing

namespace quob::interp {
namespace {

// Everything from the second bar to the closing quote is replaced, so a password that contains a
// bar is covered whole, and without a closing quote the rest of the line is hidden. With fewer
// than two bars, or when OPEN ODBC does not begin the line, the text stays unchanged.
TEST(MaskDataSourcePassword, OnlyThePasswordOfAnOdbcOpenIsHidden) {
  const struct {
    const char* line;
    const char* shown;
  } cases[] = {
      {"OPEN ODBC \"dsn|user|secret\"", "OPEN ODBC \"dsn|user|***\""},
      {"  open odbc 'dsn|user|a|b'", "  open odbc 'dsn|user|***'"},
      {"OPEN ODBC \"dsn|user|unclosed", "OPEN ODBC \"dsn|user|***"},
      {"OPEN ODBC \"dsn|user\"", "OPEN ODBC \"dsn|user\""},
      {"OPEN ODBC \"dsn\"", "OPEN ODBC \"dsn\""},
      {"OPEN DATA \"a|b|c.txt\"", "OPEN DATA \"a|b|c.txt\""},
      {"DISPLAY \"OPEN ODBC x|y|z\"", "DISPLAY \"OPEN ODBC x|y|z\""},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskDataSourcePassword(c.line), c.shown) << c.line;
}

}  // namespace
}  // namespace quob::interp

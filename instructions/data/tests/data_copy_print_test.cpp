// DATA, COPY and PRINT together: a monthly CSV file read into a quarterly calendar with
// sums (checked against pandas' resample sums), written to the native file and read back.
#include <fstream>

#include "instructions/data/tests/data_program_fixture.h"
#include "language/series.h"
#include "language/symbol_table.h"

namespace quob::datainstr::testing {
namespace {

// The quarterly sums pandas computed (fixtures/make_monthly.py): DATE,SALES,COST rows.
std::vector<std::vector<double>> QuarterlySums() {
  // Read from the source tree, not from the run folder, since only the program under test needs
  // its files there.
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/instructions/data/tests/fixtures/quarterly_sums.csv");
  std::string line;
  // The first line holds column names, which std::stod would throw on.
  std::getline(in, line);
  std::vector<std::vector<double>> rows;
  while (std::getline(in, line)) {
    std::stringstream cells(line);
    std::string date, a, b;
    std::getline(cells, date, ',');
    std::getline(cells, a, ',');
    std::getline(cells, b, ',');
    // The date cell is split off only to reach the numbers, so row q holds SALES at index 0 and
    // COST at index 1.
    rows.push_back({std::stod(a), std::stod(b)});
  }
  return rows;
}

// Null when the symbol is unknown. The cast does not check the type, so pass only names that the
// program made as series.
language::SERIES* SeriesNamed(const char* name) {
  language::SymbolEntry entry;
  if (!language::FindSymbol(name, &entry, 1)) return nullptr;
  return static_cast<language::SERIES*>(entry.value.object);
}

class DataCopyPrintTest : public DataProgramTest {};

TEST_F(DataCopyPrintTest, MonthlyFileCompactedToQuarterlySumsAndRoundTripped) {
  UseFixture("monthly.csv");
  const std::string program =
      "CALENDAR(Q) 2000:1\n"
      "OPEN DATA " + folder.File("monthly.csv") + "\n"
      "DATA(FORMAT=CSV,ORG=COL,COMPACT=SUM) / SALES COST\n"
      "OPEN COPY " + folder.File("saved.quo") + "\n"
      "COPY(FORMAT=QUO) / SALES COST\n";
  const interp::testing::RunResult r = Run(program);
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<std::vector<double>> sums = QuarterlySums();
  // The loops below run over sums, so an empty fixture would pass without comparing anything;
  // eight rows are two years of quarters.
  ASSERT_EQ(sums.size(), 8u);
  language::SERIES* sales = SeriesNamed("SALES");
  language::SERIES* cost = SeriesNamed("COST");
  ASSERT_NE(sales, nullptr);
  ASSERT_NE(cost, nullptr);
  for (std::size_t q = 0; q < sums.size(); ++q) {
    // Series entries count from 1 while rows count from 0: the row at q = 0 is checked against
    // entry 1, 2000:1.
    EXPECT_NEAR(sales->Value(static_cast<std::int64_t>(q + 1)), sums[q][0], 1e-9) << q;
    EXPECT_NEAR(cost->Value(static_cast<std::int64_t>(q + 1)), sums[q][1], 1e-9) << q;
  }
  EXPECT_EQ(language::GetSampleState().default_length, 8);

  // COPY is closed here so that saved.quo is complete before the next program opens it through
  // DATA.
  runtime::ResolveUnitAlias(runtime::FindUnit(runtime::GetUnitTable(), "COPY", runtime::kFindOrCreate))->Close();
  // Back from the native file into fresh series.
  const interp::testing::RunResult back = Run(
      "CALENDAR(Q) 2000:1\nOPEN DATA " + folder.File("saved.quo") + "\nDATA(FORMAT=QUO) / SALES\n");
  ASSERT_EQ(back.status, 0) << back.output;
  // Looked up again after the second run, so the values checked are those DATA read back and not
  // the first run's pointer.
  sales = SeriesNamed("SALES");
  ASSERT_NE(sales, nullptr);
  for (std::size_t q = 0; q < sums.size(); ++q)
    EXPECT_NEAR(sales->Value(static_cast<std::int64_t>(q + 1)), sums[q][0], 1e-9) << q;
}

TEST_F(DataCopyPrintTest, PrintListsQuarterlyValuesWithDateLabels) {
  folder.Write("x.csv", "X\n1.5\n3\n4.5\n6\n");
  const interp::testing::RunResult r = Run("CALENDAR(Q) 1990:1\nOPEN DATA " + folder.File("x.csv") +
                                           "\nDATA(FORMAT=CSV,ORG=COL) / X\nPRINT 1 4 X\nPRINT(PIC=\"###.##\") / X\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find(" ENTRY"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("1990:01"), std::string::npos) << r.output;
  // The picture ###.## is six wide with two decimals, so the value 6 prints as 6.00 behind two
  // blanks.
  EXPECT_NE(r.output.find("  6.00"), std::string::npos) << r.output;
}

TEST_F(DataCopyPrintTest, MissingFileEndsTheBatchRunWithStatusOne) {
  const interp::testing::RunResult r = Run("OPEN DATA " + folder.File("nosuchfile.csv") + "\nDATA(FORMAT=CSV,ORG=COL) / A\nCALENDAR(Q) 1990:1\n");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("nosuchfile.csv"), std::string::npos) << r.output;
  // CALENDAR is the last line of the program; a calendar still undated shows that the run ended
  // before reaching it.
  EXPECT_EQ(language::WorkingCalendar().calendar_class, runtime::kUndated);
}

TEST_F(DataCopyPrintTest, PictureRule) {
  struct Case { const char* pic; const char* picture; bool simple; };
  // The width counts the whole picture, point included: ###.## is 6 characters with 2 after the
  // point, giving %6.2lf. A star leaves the width out and makes the picture not simple.
  const Case cases[] = {{"###.##", "%6.2lf", true}, {"#####", "%5.0lf", true}, {"*.##", "%.2lf", false},
                        {"*", "%lf", false}};
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so a call that never sets the flag fails the
    // check.
    bool simple = !c.simple;
    EXPECT_EQ(PictureFromPIC(c.pic, &simple), c.picture) << c.pic;
    EXPECT_EQ(simple, c.simple) << c.pic;
  }
}

}  // namespace
}  // namespace quob::datainstr::testing

// The PRINTER unit's requests on the page model (line ends, form feeds, a blank line, a text
// past the old 1,023-character buffer) and the series listing's rows by calendar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/printing/printer_unit.h"
#include "framework/printing/series_listing.h"
#include "framework/printing/tests/printing_fixture.h"
#include "runtime/units/print_device.h"
#include "runtime/units/standard_units.h"

namespace quob::framework::printing {
namespace {

// Runs small print jobs through PrinterUnitText and compares what the page model recorded with
// expected strings. In these tests request 1 opens a document with its title, 5 prints text, 4
// ejects the page and 2 closes the document. Printed() flattens the recorded texts into one
// string, while the series tests pick out table rows by their width. The series tests also swap
// the shared base printer's device and dialogs for the fixture's and put them back afterwards, so
// their jobs must go through BasePrinter() and not the fixture's own printer.
struct PrinterUnitTest : ::testing::Test, PrinterFixture {
  // The texts of the document in order, "|" marking each new device page.
  std::string Printed() const {
    std::string out;
    int page = 0;
    double line_y = 0;
    for (const auto& text : model.texts) {
      // The standard footer is left out, so expected strings hold just the header and the body.
      if (text.text.rfind("QUOB for Windows", 0) == 0) continue;
      if (text.page != page) {
        out += "|";
        page = text.page;
      } else {
        // Blank lines between two texts show as "[]".
        for (double y = line_y + 75; y < text.y; y += 75) out += "[]";
      }
      // Kept for the next text: lines lie 75 apart, so a text 150 lower on the same page adds one
      // "[]", and one 75 lower or on the same line adds none.
      line_y = text.y;
      out += "[" + text.text + "]";
    }
    return out;
  }
};

TEST_F(PrinterUnitTest, LineEndsFormFeedsAndBlankLines) {
  struct Case {
    std::vector<std::string> texts;
    std::string printed;
  };
  // "\r\n", "\r" and "\n" each end one line, and "\f" starts a page with its own header. An empty
  // text after a finished line counts as a blank line, as the fourth case shows.
  const Case cases[] = {
      {{"a\r\nb\r\n"}, "|[doc][Page 1][a][b]"},
      {{"a\fb\n"}, "|[doc][Page 1][a]|[doc][Page 2][b]"},
      {{"a\rb\n\nc"}, "|[doc][Page 1][a][b][][c]"},
      {{"x\n", "", "y\n"}, "|[doc][Page 1][x][][y]"},
      {{"par", "ts\n"}, "|[doc][Page 1][par][ts]"},
  };
  for (const Case& test : cases) {
    // The model keeps the texts of earlier jobs, so each case must start from an empty list.
    model.texts.clear();
    ASSERT_TRUE(PrinterUnitText(printer, 1, "doc"));
    for (const std::string& text : test.texts) EXPECT_TRUE(PrinterUnitText(printer, 5, text));
    EXPECT_TRUE(PrinterUnitText(printer, 2, ""));
    EXPECT_EQ(Printed(), test.printed);
  }
}

TEST_F(PrinterUnitTest, PiecesOfALineContinueItAndALongTextPrintsWhole) {
  std::string text;
  std::string expected = "|[doc][Page 1]";
  for (int i = 0; i < 50; ++i) {
    // Each line is 59 equal letters plus its line end, so 50 lines make 3,000 characters; a cut or
    // lost piece would show in the letters.
    const std::string line(59, static_cast<char>('A' + i % 26));
    text += line + "\n";
    expected += "[" + line + "]";
  }
  ASSERT_EQ(text.size(), 3000u);
  ASSERT_TRUE(PrinterUnitText(printer, 1, "doc"));
  PrinterUnitText(printer, 5, text);
  PrinterUnitText(printer, 2, "");
  EXPECT_EQ(Printed(), expected);
  // The "par" "ts" pieces of one line stand side by side.
}

TEST_F(PrinterUnitTest, AnEjectEndsThePageAndTheCloseAddsNoEmptyPage) {
  ASSERT_TRUE(PrinterUnitText(printer, 1, "doc"));
  PrinterUnitText(printer, 5, "a\n");
  PrinterUnitText(printer, 4, "");
  PrinterUnitText(printer, 2, "");
  // The eject has already finished page 1, and the close must not count a second one.
  EXPECT_EQ(model.pages, 1);
  EXPECT_TRUE(model.ended);
}

// The listing goes through the PRINTER unit, so the unit's hook is the base printer's.
struct SeriesListingTest : PrinterUnitTest {
  // The old device and dialogs are read before they are replaced, since BasePrinter() is shared
  // and outlives this test.
  SeriesListingTest() {
    runtime::CreateStandardUnits();
    kept_device_ = BasePrinter().Device();
    kept_ui_ = BasePrinter().Ui();
    BasePrinter().SetDevice(&model);
    BasePrinter().SetUi(&ui);
    InstallPrinterUnit();
  }
  ~SeriesListingTest() override {
    // The model and ui belong to a base class and are still alive here; the shared printer must
    // let go of them before they are destroyed.
    runtime::SetPrintJobHook(nullptr);
    BasePrinter().SetDevice(kept_device_);
    BasePrinter().SetUi(kept_ui_);
  }
  PrinterDevice* kept_device_;
  PrintUi* kept_ui_;
  // The rows of values (lines after the range and comments), each cut into its label and
  // its cells.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const auto& text : model.texts) {
      // A row is a 10-character label and cells of 13 characters, each beginning with a space: six
      // cells give 88, and 88 % 13 is 10. Titles, names and comments must miss this pattern to
      // stay out of the rows.
      if (text.text.size() > 10 && text.text.size() % 13 == 10 && text.text[10] == ' ') rows.push_back(text.text);
    }
    return rows;
  }
  void List(const runtime::ECalendar& calendar, int count) {
    // Each value equals its observation number, so a cell shows directly which observation landed
    // there.
    std::vector<double> values;
    for (int i = 1; i <= count; ++i) values.push_back(i);
    // A failing ASSERT leaves just this helper; the calling test goes on to its own checks.
    ASSERT_TRUE(PrinterUnitText(BasePrinter(), 1, "listing"));
    ASSERT_TRUE(PrintSeriesValues(values.data(), 1, count, "GDP", calendar, "first comment", nullptr));
    PrinterUnitText(BasePrinter(), 2, "");
  }
};

// Builds the expected cells: a space, then the text right-aligned in 12, so "10" gets eleven
// spaces in front and "" gives 13 blanks. A text may have at most 12 characters, because the
// unsigned subtraction would wrap.
std::string Cells(std::initializer_list<const char*> cells) {
  std::string row;
  for (const char* cell : cells) {
    const std::string text(cell);
    row += " " + std::string(12 - text.size(), ' ') + text;
  }
  return row;
}

TEST_F(SeriesListingTest, MonthlyFromMarchBeginsWithJanuaryAndTwoBlankCells) {
  runtime::ECalendar monthly;
  monthly.calendar_class = runtime::kPerYear;
  monthly.frequency = 12;
  monthly.start_year = 2020;
  monthly.start_period = 3;
  // Ten values after two blanks fill two half-year rows: 1 to 4 under March to June, then 5 to 10
  // from July.
  List(monthly, 10);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "   2020:01" + Cells({"", "", "1", "2", "3", "4"}));
  EXPECT_EQ(rows[1], "   2020:07" + Cells({"5", "6", "7", "8", "9", "10"}));
  bool name = false, comment = false;
  for (const auto& text : model.texts) {
    name = name || text.text == "GDP";
    comment = comment || text.text == "first comment";
  }
  EXPECT_TRUE(name && comment);
}

TEST_F(SeriesListingTest, RowsFollowTheCalendarsGroups) {
  runtime::ECalendar quarterly;
  quarterly.calendar_class = runtime::kPerYear;
  quarterly.frequency = 4;
  quarterly.start_year = 2020;
  quarterly.start_period = 3;
  EXPECT_EQ(SeriesListingLayout(quarterly).group, 4);
  EXPECT_EQ(SeriesListingLayout(quarterly).blanks, 2);
  List(quarterly, 6);
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "   2020:01" + Cells({"", "", "1", "2"}));
  EXPECT_EQ(rows[1], "   2021:01" + Cells({"3", "4", "5", "6"}));

  runtime::ECalendar panel;
  panel.panel_kind = runtime::kPanel;
  panel.panel_record_length = 10;
  // Rows() reads all recorded texts, so the quarterly listing has to go first.
  model.texts.clear();
  List(panel, 20);
  rows = Rows();
  // Each record of 10 starts a new row and wraps after six cells, giving rows of 6, 4, 6 and 4;
  // the last holds 17 to 20.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].size(), 10u + 6 * 13);
  EXPECT_EQ(rows[1].size(), 10u + 4 * 13);
  EXPECT_EQ(rows[2].size(), 10u + 6 * 13);
  EXPECT_EQ(rows[3].substr(10), Cells({"17", "18", "19", "20"}));
}

TEST_F(SeriesListingTest, FiveDayWeeksFromAWednesdayStartWithTwoBlankCells) {
  runtime::ECalendar daily;
  daily.calendar_class = runtime::kPerWeek;
  daily.frequency = 5;
  daily.SetStartDate({2024, 1, 3, 0});  // a Wednesday
  // Monday and Tuesday are the blanks, which leaves three values for the first week and five for
  // the second.
  EXPECT_EQ(SeriesListingLayout(daily).blanks, 2);
  List(daily, 8);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].substr(10), Cells({"", "", "1", "2", "3"}));
  EXPECT_EQ(rows[1].substr(10), Cells({"4", "5", "6", "7", "8"}));
}

}  // namespace
}  // namespace quob::framework::printing

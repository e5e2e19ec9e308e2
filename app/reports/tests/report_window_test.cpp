// The report window's commands without a screen: the remembered reports and their popup,
// Change Layout, Copy as TeX.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/reports/remembered_reports.h"
#include "app/reports/report_copy.h"
#include "app/reports/report_export.h"
#include "app/reports/report_layout.h"
#include "datafiles/documents/report_table_adapter.h"
#include "instructions/transform/report_output.h"
#include "language/spreadreport.h"
#include "language/spreadreport_print.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::reports {
namespace {

using language::SPREADREPORT;

// Reports from SPREADREPORT::Create are given back through DeleteObject, so the unique_ptr needs
// this in place of its default delete.
struct ReportDeleter {
  void operator()(SPREADREPORT* r) const { language::DeleteObject(r); }
};
using ReportPtr = std::unique_ptr<SPREADREPORT, ReportDeleter>;

ReportPtr NewReport(const char* title = "") {
  ReportPtr r(SPREADREPORT::Create(runtime::kPermanentKind, false));
  r->SetTitle(title);
  return r;
}

// Reads the cell as displayed, with its picture applied, so the tests check the formatting and not
// only the stored number.
std::string Shown(const SPREADREPORT& r, std::int64_t row, std::int64_t column) {
  language::CellDisplay d;
  r.CellText(row, column, d);
  return d.text;
}

TEST(RememberedReports, TheSixteenthPushesOutTheFirst) {
  RememberedReports list;
  // Each report is freed at the end of its statement, so the title check further down can only
  // succeed on the list's own copy.
  for (int i = 1; i <= 16; ++i) list.Remember(*NewReport(("Report " + std::to_string(i)).c_str()));
  ASSERT_EQ(list.Count(), 15);
  EXPECT_EQ(list.Last(), 14);
  const std::vector<ReportMenuItem>& menu = list.Menu();
  ASSERT_EQ(menu.size(), 15u);
  // The menu runs from newest to oldest, while commands count from 27000 at the oldest. After
  // sixteen calls Report 2 is the oldest with 27000, and Report 16 heads the menu with 27000 + 14
  // = 27014.
  EXPECT_EQ(menu.front().text, "&1 Report 16");
  EXPECT_EQ(menu.front().command, 27014);
  EXPECT_EQ(menu.back().text, "&15 Report 2");
  EXPECT_EQ(menu.back().command, 27000);
  EXPECT_STREQ(list.ForCommand(27000)->Title(), "Report 2");
  // Fifteen reports take up 27000 to 27014, so the numbers just outside that range give null.
  EXPECT_EQ(list.ForCommand(27015), nullptr);
  EXPECT_EQ(list.ForCommand(26999), nullptr);
  // The copy does not follow the table it was made from.
  ReportPtr source = NewReport("kept");
  source->PutInteger(0, 0, 0, 7);
  list.Remember(*source);
  source->PutInteger(0, 0, 0, 8);
  // The full list dropped its oldest entry for this one, so the newest is again 27014. It shows 7,
  // the value at the time of the call, though the source now holds 8.
  EXPECT_EQ(Shown(*list.ForCommand(27014), 0, 0), "7");
}

// OutputReport remembers every report first; a report for a window that a window took is
// not printed.
TEST(RememberedReports, OutputReportRemembersThenOpensTheWindow) {
  // The list is shared by the whole process, so it is emptied first; otherwise the count of 1
  // below would depend on the tests run earlier.
  TheRememberedReports().Clear();
  InstallReportRemembering();
  // Static, so that the lambda can write to it without a capture.
  static std::string opened;
  transform::InstalledReportHooks().open_window = [](const SPREADREPORT& r, const char* title) {
    opened = std::string(title) + ":" + r.Title();
    return true;
  };
  ReportPtr r = NewReport("Statistics");
  transform::OutputReport(r.get(), "Window title");
  EXPECT_EQ(opened, "Window title:Statistics");
  ASSERT_EQ(TheRememberedReports().Count(), 1);
  EXPECT_EQ(TheRememberedReports().Menu()[0].text, "&1 Statistics");
  // The hooks and the list outlive the test, so both are reset for the tests that follow.
  transform::InstalledReportHooks() = {};
  TheRememberedReports().Clear();
}

TEST(ReportLayout, WidthsAndPrecisionsOfPictures) {
  struct Case {
    const char* picture;
    int width, precision;
  };
  // A width counts only when its digits come straight after the percent sign: a flag, as in
  // "%-8.2lf", or a star gives -1. A precision is -2 when the picture has no point and -1 when it
  // is a star.
  for (const Case& c : {Case{"%lf", -1, -2}, Case{"%9.4lf", 9, 4}, Case{"%.3lf", -1, 3}, Case{"%+012.5lf", -1, 5},
                        Case{"%*.*lf", -1, -1}, Case{"%-8.2lf", -1, 2}, Case{"%12lf", 12, -2}}) {
    EXPECT_EQ(PictureWidth(c.picture), c.width) << c.picture;
    EXPECT_EQ(PicturePrecision(c.picture), c.precision) << c.picture;
  }
  // A width of -1 is left out of the picture, but a precision of -1 gives no picture at all, even
  // with a width of 10.
  EXPECT_EQ(LayoutPicture(-1, 3), "%.3lf");
  EXPECT_EQ(LayoutPicture(10, 2), "%10.2lf");
  EXPECT_EQ(LayoutPicture(10, -1), "");
}

TEST(ReportLayout, ChangeLayoutScansAndApplies) {
  ReportPtr r = NewReport();
  r->PutText(0, 0, 0, "a");
  r->PutReal(0, 1, 0, 3.14159265);
  r->PutReal(1, 1, 0, -12.5);
  r->SetCellPicture(0, 1, "%9.4lf");
  r->SetCellPicture(1, 1, "%.2lf");
  // Rows 0 to 1 and columns 0 to the last one, so the block takes in the text cell as well as both
  // numbers.
  const ReportBlock all{0, 1, 0, language::kReportLast};
  const BlockNumberFormat scanned = ScanBlockFormats(*r, all);
  // The first number's picture gives 9 and 4. The second, with no width and 2 decimals, does not
  // change the answer.
  EXPECT_EQ(scanned.width, 9);
  EXPECT_EQ(scanned.precision, 4);
  const BlockNumberFormat texts = ScanBlockFormats(*r, ReportBlock{0, 1, 0, 0});
  EXPECT_EQ(texts.width, -1);
  EXPECT_EQ(texts.precision, -1);  // both fields of the dialog start empty
  // Both numbers lose their own pictures to "%.3lf", so 3.14159265 shows as 3.142 and -12.5 as
  // -12.500. The text cell in the block is no obstacle.
  ApplyLayout(*r, all, -1, 3);
  char picture[language::kReportPictureSize];
  r->CellFormatText(0, 1, picture);
  EXPECT_STREQ(picture, "%.3lf");
  EXPECT_EQ(Shown(*r, 0, 1), "3.142");
  EXPECT_EQ(Shown(*r, 1, 1), "-12.500");
  ApplyLayout(*r, all, 8, -1);  // no decimals: automatic formatting within the width
  r->CellFormatText(1, 1, picture);
  // The decimals are chosen to suit the width: with four of them -12.5 becomes "-12.5000", which
  // is exactly eight characters.
  EXPECT_STREQ(picture, "%8.4lf");
  EXPECT_EQ(Shown(*r, 1, 1), "-12.5000");
}

// Sets the global table writer for the copy and export tests and takes it away afterwards, so that
// tests outside this fixture run without it.
class ReportCopy : public ::testing::Test {
 protected:
  void SetUp() override { language::ReportWriterHook() = &datafiles::MakeReportTableWriter; }
  void TearDown() override { language::ReportWriterHook() = nullptr; }
};

TEST_F(ReportCopy, CopyAsTeXMatchesTheGoldenText) {
  ReportPtr r = NewReport("Estimates");
  r->SetColumnHeader(0, 10, 'm', "Variable", language::kFlagLeft);
  r->SetColumnHeader(1, 9, '0', "Coeff", language::kFlagRight);
  r->PutText(0, 0, language::kFlagLeft, "Constant");
  r->PutReal(0, 1, language::kFlagDecimal, -0.123456789);
  r->SetCellPicture(0, 1, "%9.4lf");
  // The underscore, ampersand and percent sign all have a meaning in TeX, so the golden text also
  // pins down how they are written.
  r->PutText(1, 0, language::kFlagLeft, "X_1 & 50%");
  r->PutInteger(1, 1, language::kFlagRight, 42);
  const std::string text = ReportAsText(*r, kTeXTableCode);
  // Opened as binary so that line ends are compared byte for byte.
  std::ifstream golden(QUOB_SOURCE_DIR "/app/reports/tests/fixtures/estimates.tex", std::ios::binary);
  const std::string expected((std::istreambuf_iterator<char>(golden)), {});
  EXPECT_EQ(text, expected);
}

// Gives back what the Python script prints for the file. If the script cannot be started the
// result is empty, and the callers' searches then fail.
std::string ReadTable(const std::string& path) {
  const std::string command = "/usr/bin/python3 " QUOB_SOURCE_DIR "/app/reports/tests/read_table.py '" + path + "'";
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
    // The close also yields the script's exit status, so a reader that rejects the file fails the
    // test even if it printed something first.
    EXPECT_EQ(pclose(p), 0) << command;
  }
  return out;
}

TEST_F(ReportCopy, ExportsReadBackByOutsideReaders) {
  ReportPtr r = NewReport("Estimates");
  r->SetColumnHeader(0, 10, 'm', "Variable", language::kFlagLeft);
  r->SetColumnHeader(1, 9, '0', "Coeff", language::kFlagRight);
  r->PutText(0, 0, language::kFlagLeft, "Constant");
  r->PutReal(0, 1, 0, 0.5);
  // The comma is part of the text: the CSV file must keep it inside one cell for the reader to
  // give back "X, lagged|42".
  r->PutText(1, 0, language::kFlagLeft, "X, lagged");
  r->PutInteger(1, 1, 0, 42);
  testing_support::TempFolder folder;
  for (const auto& [name, code] : {std::pair<const char*, int>{"ReportExport.csv", 122}, {"ReportExport.xlsx", 126}}) {
    ASSERT_TRUE(ExportReportFile(*r, folder.File(name).c_str(), code)) << name;
    const std::string cells = ReadTable(folder.File(name));
    // Only the row is searched for, so titles and headers around the cells may differ between the
    // two formats.
    EXPECT_NE(cells.find("Constant|0.5"), std::string::npos) << name << ": " << cells;
    EXPECT_NE(cells.find("X, lagged|42"), std::string::npos) << name << ": " << cells;
  }
  // The folder was never created, so the export has to answer false.
  EXPECT_FALSE(ExportReportFile(*r, folder.File("no/such/t.csv").c_str(), 122));
}

}  // namespace
}  // namespace quob::reports

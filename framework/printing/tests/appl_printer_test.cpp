// The printer object on the page model: page ranges, cells by justification, tabs,
// margins clamped to the edge, orientation per document, fonts, the cancel box and a
// refused page reported.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/printing/tests/printing_fixture.h"
#include "runtime/errors/error_report.h"

namespace quob::framework::printing {
namespace {

// Drives the printer object with small jobs on a page model that records each text with its page,
// position and size, so that the layout can be checked as exact numbers. A scripted user interface
// answers the dialog and can cancel after a given page. A test that prints makes its job first,
// because PrintCurrentJob is not handed one and runs the job already made on the printer. The
// texts are then picked out by page and prefix.
struct ApplPrinterTest : ::testing::Test, PrinterFixture {
  // The texts of a device page that begin with the prefix.
  std::vector<PageModelPrinter::Text> Starting(int page, const std::string& prefix) const {
    std::vector<PageModelPrinter::Text> found;
    for (const auto& text : model.PageTexts(page)) {
      if (text.text.rfind(prefix, 0) == 0) found.push_back(text);
    }
    return found;
  }
};

// Lines per page at Courier New 9 on the page model: (6300 - 2 * 150) / 75 = 80.
constexpr int kLinesPerPage = 80;

TEST_F(ApplPrinterTest, PageRangeStartsOnlyItsDevicePagesWithTheirOwnNumbers) {
  // The title takes one of the 80 lines, which leaves 79. 10 * 79 - 5 = 785 lines therefore fill
  // nine pages and put 74 lines on the tenth.
  LinesJob job(&printer, 10 * (kLinesPerPage - 1) - 5);
  job.page_numbers_allowed = true;
  ui.answer.from_page = 3;
  ui.answer.to_page = 5;
  ASSERT_TRUE(printer.PrintCurrentJob());
  // All ten pages are laid out and counted, but just pages 3 to 5 reach the device. Device page 1
  // therefore carries number 3, hence the + 2 below.
  EXPECT_EQ(printer.page_counter, 10);
  EXPECT_EQ(model.pages, 3);
  for (int device_page = 1; device_page <= 3; ++device_page) {
    const auto footers = Starting(device_page, "QUOB for Windows Version 11.10 Printed: ");
    ASSERT_EQ(footers.size(), 1u);
    EXPECT_NE(footers[0].text.find(". Page " + std::to_string(device_page + 2) + " of document"), std::string::npos);
    EXPECT_EQ(footers[0].points, 8);
    EXPECT_EQ(Starting(device_page, "Title page ")[0].text, "Title page " + std::to_string(device_page + 2));
  }
  EXPECT_TRUE(ui.frame_enabled);
  EXPECT_TRUE(model.ended);
}

TEST_F(ApplPrinterTest, LinesFollowTheHeaderAndBreakAtThePageEnd) {
  // One line more than the 79 that fit under the title, so exactly one moves to page 2.
  LinesJob job(&printer, kLinesPerPage);
  ASSERT_TRUE(printer.PrintCurrentJob());
  ASSERT_EQ(model.pages, 2);
  // Margins of 0.5 inch on a 0.25-inch edge: 150 units inside the printable area.
  const auto title = Starting(1, "Title page 1");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0].x, 150);
  EXPECT_EQ(title[0].y, 150);
  // One line below the title: 9 points at 600 dots an inch are 9 * 600 / 72 = 75 units.
  EXPECT_EQ(Starting(1, "line 1")[0].y, 150 + 75);
  EXPECT_EQ(Starting(1, "line ").size(), static_cast<std::size_t>(kLinesPerPage - 1));
  EXPECT_EQ(Starting(2, "line ").size(), 1u);
  // The footer stands at the bottom of the printable area, below the bottom margin.
  const auto footer = Starting(1, "QUOB for Windows");
  // An 8-point line is 66.7 units high, so the footer starts at about 6233.3 and ends exactly at
  // the printable height. Its x of 0 is the printable edge, not the margin.
  EXPECT_EQ(footer[0].y, 6300 - 8 * 600 / 72.0);
  EXPECT_EQ(footer[0].x, 0);
}

TEST_F(ApplPrinterTest, MarginsInsideTheUnprintableEdgeAreClampedToIt) {
  // Thousandths of an inch: 0.1 inch lies inside the 0.25-inch edge and becomes 0, while 1 inch
  // less that edge leaves 0.75 inch, or 450 units.
  SharedPrintSettings().margin_left = 100;
  SharedPrintSettings().margin_right = 1000;
  LinesJob job(&printer, 1);
  ASSERT_TRUE(printer.PrintCurrentJob());
  EXPECT_EQ(Starting(1, "line 1")[0].x, 0);
  EXPECT_EQ(printer.PrintableWidth(), 4800 - 0 - 450);
}

TEST_F(ApplPrinterTest, CellsAreLaidOutByTheirJustification) {
  struct Case {
    const char* text;
    PrintCellFormat cell;
    double x;           // where the text is drawn (the cell starts at 150)
    double advance;     // how far x moves
  };
  // Courier New 9 on the page model: every character 37.5 units wide.
  const double c = 37.5;
  // Cell widths count characters of c. Right justification leaves 10 - 3 = 7 of them in front,
  // centring (10 - 4) / 2 = 3. The right edge is 4800 less two margins of 150, which is 4500. "7"
  // has no point and ends at the cell's end. The advance is the cell, or the text if the width is
  // 0, plus one character.
  const Case cases[] = {
      {"abc", {0, '0', kJustifyLeft, 0}, 150, 3 * c + c},
      {"abc", {10, '0', kJustifyRight, 0}, 150 + 7 * c, 10 * c + c},
      {"abcd", {10, '0', kJustifyCentre, 0}, 150 + 3 * c, 11 * c},
      {"abc", {4, '0', kJustifyRightEdge, 0}, 150 + 4500 - 3 * c, 5 * c},
      // "12.5": its point ends two zero-widths before the cell's end (at 150 + 8c).
      {"12.5", {10, '0', kJustifyDecimal, 2}, 150 + 8 * c - 3 * c, 11 * c},
      {"7", {10, '0', kJustifyDecimal, 2}, 150 + 9 * c, 11 * c},
  };
  for (const Case& test : cases) {
    // Keeps the texts of earlier cases out of the search. The page number is taken from
    // model.pages, as it need not be 1 after the first case.
    model.texts.clear();
    // A job without lines: it puts a job on the printer while the test opens the document and
    // draws by hand.
    LinesJob job(&printer, 0);
    printer.OpenDocument("cells", 0);
    printer.NewPage();
    printer.PrintCell(test.text, test.cell);
    const auto drawn = Starting(model.pages, test.text);
    ASSERT_EQ(drawn.size(), 1u) << test.text;
    EXPECT_DOUBLE_EQ(drawn[0].x, test.x) << test.text << " justification " << test.cell.justification;
    EXPECT_DOUBLE_EQ(printer.x, 150 + test.advance) << test.text;
    printer.CloseDocument();
  }
}

TEST_F(ApplPrinterTest, DotLeaderHasOneDotFewerThanFit) {
  LinesJob job(&printer, 0);
  printer.OpenDocument("dots", 0);
  printer.NewPage();
  printer.PrintCell("abcde", {20, '0', kJustifyDotLeader, 0});
  const auto dots = Starting(1, ".");
  ASSERT_EQ(dots.size(), 1u);
  // The text takes 5 of the 20 characters, so 15 dots would fit and 14 are drawn. They end at the
  // cell's end, and the dot left out makes a gap after the text.
  EXPECT_EQ(dots[0].text, std::string(14, '.'));
  EXPECT_DOUBLE_EQ(dots[0].x + 14 * 37.5, 150 + 20 * 37.5);
}

TEST_F(ApplPrinterTest, TabsStopAt150And300FromTheOutputsStart) {
  LinesJob job(&printer, 0);
  printer.OpenDocument("tabs", 0);
  printer.NewPage();
  // Stops are counted from the output's start at 150. "ab" is 75 units wide, so the first tab goes
  // to 150 + 150 = 300, and the others to 450 and 600.
  printer.Output("ab\tc\td\te");
  const auto texts = model.PageTexts(1);
  std::vector<double> at;
  for (const auto& text : texts) {
    // Leaves out the page title, which is longer than two characters.
    if (text.text.size() <= 2 && text.text != "") at.push_back(text.x);
  }
  EXPECT_EQ(at, (std::vector<double>{150, 150 + 150, 150 + 300, 150 + 450}));
}

TEST_F(ApplPrinterTest, LandscapeLastsForOneDocument) {
  LinesJob landscape(&printer, 1, kLandscape);
  ASSERT_TRUE(printer.PrintCurrentJob());
  // Names no orientation, so a landscape left over from the first job would show here.
  LinesJob next(&printer, 1);
  ASSERT_TRUE(printer.PrintCurrentJob());
  EXPECT_EQ(model.orientations, (std::vector<int>{kLandscape, kPortrait}));
}

TEST_F(ApplPrinterTest, HelveticaIsAskedAsArialAndAMissingArialFallsBack) {
  printer.SetPrintFont("Helvetica", 12);
  printer.SelectPrintFont();
  EXPECT_EQ(model.FontFace(), "Arial");
  printer.RestorePrintFont({});
  // Set after the first half, which needs Arial to be there.
  model.missing_faces = {"Arial"};
  printer.SetPrintFont("Arial", 12);
  printer.SelectPrintFont();
  EXPECT_EQ(printer.FontFaceName(), "Helvetica");
  EXPECT_EQ(model.FontFace(), "Helvetica");
  printer.RestorePrintFont({});
}

TEST_F(ApplPrinterTest, CancelAfterPageTwoDrawsNothingMoreAndAbandonsTheJob) {
  // Enough lines for more than five pages, so the job is still running when the cancel comes after
  // page 2.
  LinesJob job(&printer, 5 * kLinesPerPage);
  ui.cancel_after_page = 2;
  EXPECT_FALSE(printer.PrintCurrentJob());
  EXPECT_TRUE(printer.Cancelled());
  EXPECT_EQ(model.pages, 2);
  // A cancelled document has to be dropped by the device, not ended as if it were complete.
  EXPECT_TRUE(model.aborted);
  EXPECT_FALSE(model.ended);
  EXPECT_TRUE(model.PageTexts(3).empty());
  EXPECT_TRUE(ui.frame_enabled);
  EXPECT_FALSE(ui.box_shown);
}

TEST_F(ApplPrinterTest, ARefusedStartPageOrEndAnswersFalseWithTheAlert) {
  struct Case {
    int begin, page, end;
  };
  // Each round refuses one step: the beginning, the second page or the end; 0 refuses nothing.
  for (const Case& test : {Case{1, 0, 0}, Case{0, 2, 0}, Case{0, 0, 1}}) {
    PageModelPrinter refusing;
    refusing.refuse_begin = test.begin;
    refusing.refuse_page = test.page;
    refusing.refuse_end = test.end;
    printer.SetDevice(&refusing);
    // 160 lines at 79 a page need three pages, so a refused second page is met in the middle of
    // the job.
    LinesJob job(&printer, 2 * kLinesPerPage);
    runtime::LastErrorNumber = 0;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(printer.PrintCurrentJob());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(runtime::LastErrorNumber, 5080);
    EXPECT_TRUE(ui.frame_enabled);
  }
}

TEST_F(ApplPrinterTest, ACancelledDialogPrintsNothing) {
  ui.accept_dialog = false;
  LinesJob job(&printer, 3);
  EXPECT_FALSE(printer.PrintCurrentJob());
  // Refusing the dialog comes before any document is begun, unlike the cancel box, which abandons
  // an open one.
  EXPECT_TRUE(model.documents.empty());
}

TEST(PageListTest, SelectsSinglePagesRangesAndOpenRanges) {
  LinesJob job(nullptr, 0);
  // The mark joins the numbers on either side of it, so 5, mark, 7 selects 5 to 7. With the end
  // mark after it, 9 is open and selects every later page, shown here up to 12.
  job.page_list = {2, 5, kPageRangeMark, 7, 9, kPageRangeMark, kPageListEnd};
  std::vector<int> selected;
  for (int n = 1; n <= 12; ++n) {
    if (job.PageSelected(n)) selected.push_back(n);
  }
  EXPECT_EQ(selected, (std::vector<int>{2, 5, 6, 7, 9, 10, 11, 12}));
}

}  // namespace
}  // namespace quob::framework::printing

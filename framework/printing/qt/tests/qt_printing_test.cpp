// Printing through Qt offscreen into PDF files read back by poppler's pdfinfo, pdffonts and
// pdftotext: page count, the faces "Helvetica" and "Arial" become, the column heads, rows
// and footer in order, the PRINTER unit's long text whole, a write error on /dev/full
// reported, and the "PrinterBox" cancel box pressed by QTest.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/painter/qt/font_setup.h"
#include "framework/printing/appl_printer.h"
#include "framework/printing/printer_unit.h"
#include "framework/printing/qt/qt_print_ui.h"
#include "framework/printing/qt/qt_printer_device.h"
#include "runtime/errors/error_report.h"
#include "testing/command_output.h"

namespace quob::framework::printing::qt {
namespace {

using test_support::CommandOutput;
using test_support::PdfPages;

// Runs the printer object, the PRINTER unit and the cancel box on the real Qt classes. A table job
// or the unit writes a PDF, which is then read back as text and searched in order, each search
// starting where the last one hit. The process id in the name keeps parallel runs apart. The file
// is removed at a test's end, so a failed ASSERT leaves it in place to be looked at.
std::string Temporary(const std::string& name) { return "/tmp/quob_qt_printing_" + name + "_" + std::to_string(::getpid()) + ".pdf"; }

// Rows of a three-column table under a title and column heads; the heads in Helvetica,
// the rows in Arial.
class TableJob : public EPrinterJob {
 public:
  TableJob(ApplPrinter* on, int rows) : EPrinterJob(on), rows_(rows) {
    footer = StandardFooter;
    // Parts 0 and 1 draw one line each and answer true; any other part draws nothing and answers
    // false.
    header = [](ApplPrinter& p, EPrinterJob& job, int part) {
      if (part == 0) {
        p.Output("Quarterly table\tPage " + std::to_string(job.page_number));
      } else if (part == 1) {
        // The same 12-wide, right-justified cells as the row numbers, so that the heads stand over
        // their columns.
        for (const char* head : {"Entry", "Value", "Change"}) p.PrintField(head, 12, '0', kJustifyRight, 0);
      } else {
        return false;
      }
      p.NewLine();
      return true;
    };
  }
  bool PrintPages() override {
    if (!printer->OpenDocument("table", 0)) return false;
    printer->SetPrintFont("Helvetica", 10);
    printer->NewPage();
    for (int i = 1; i <= rows_; ++i) {
      // Odd rows ask for Arial and even rows for Helvetica, so that the font check sees what both
      // names become.
      printer->SetPrintFont(i % 2 ? "Arial" : "Helvetica", 10);
      printer->PrintField("R" + std::to_string(i), 12, '0', kJustifyRight, 0);
      printer->PrintField(std::to_string(i * 10) + ".5", 12, '0', kJustifyDecimal, 2);
      printer->PrintField(std::to_string(i), 12, '0', kJustifyRight, 0);
      printer->NewLine();
    }
    // The last page is closed by hand: the footer has to be drawn before FinishPage ends the page.
    printer->PrintFooter();
    printer->FinishPage();
    return printer->CloseDocument();
  }

 private:
  int rows_;
};

struct QtPrintingTest : ::testing::Test {
  // Runs before a test body makes its device, whose constructor already creates a QFont.
  QtPrintingTest() { painter::EnsurePainting(); }
  ScriptedPrintUi ui;
};

TEST_F(QtPrintingTest, PdfHoldsThePagesFontsHeadsRowsAndFooter) {
  const std::string path = Temporary("table");
  QtPrinterDevice device(QString::fromStdString(path));
  ApplPrinter printer(&device, &ui);
  TableJob job(&printer, 120);
  ASSERT_TRUE(printer.PrintCurrentJob());
  const int pages = static_cast<int>(printer.page_counter);
  // A quarter-inch edge on the PDF page: half-inch margins stand a quarter inch inside it.
  EXPECT_EQ(device.Geometry().offset_x, 150);
  // Half an inch of margin less a quarter inch of edge is 0.25 inch, or 150 dots at 600 an inch.
  EXPECT_EQ(printer.left_margin(), 150);
  EXPECT_GE(pages, 2);
  // Would differ if the device asked for a new page for the first page too, or missed a later one.
  EXPECT_EQ(PdfPages(path), pages);
  const std::string fonts = CommandOutput("pdffonts " + path);
  // Both names have to end up as the one Liberation face; a Nimbus font would mean that Helvetica
  // was matched on its own.
  EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find("Nimbus"), std::string::npos) << fonts;
  const std::string text = CommandOutput("pdftotext -layout " + path + " -");
  EXPECT_NE(text.find("Quarterly table"), std::string::npos);
  EXPECT_NE(text.find("Entry"), std::string::npos);
  EXPECT_NE(text.find("Change"), std::string::npos);
  std::size_t at = 0;
  for (int i = 1; i <= 120; ++i) {
    // The space after the number keeps "R1 " from matching R10 or R100. Starting at the previous
    // hit also proves that the rows come in order.
    const std::size_t found = text.find("R" + std::to_string(i) + " ", at);
    ASSERT_NE(found, std::string::npos) << "row " << i;
    at = found;
  }
  for (int page = 1; page <= pages; ++page) {
    // Stops before the time of day, which differs from run to run.
    const std::string footer = "QUOB for Windows Version 11.10 Printed: " + job.print_date + " at ";
    EXPECT_NE(text.find(". Page " + std::to_string(page) + " of document"), std::string::npos) << page;
    EXPECT_NE(text.find(footer), std::string::npos);
  }
  std::remove(path.c_str());
}

TEST_F(QtPrintingTest, AWriteErrorOnDevFullAnswersFalseWithTheAlert) {
  // This device can be opened, but writes to it fail for lack of space. BeginDocument therefore
  // succeeds, and the failure shows in the flush and error checks of EndDocument.
  QtPrinterDevice device(QString("/dev/full"));
  ApplPrinter printer(&device, &ui);
  TableJob job(&printer, 200);
  // Cleared first, so that the number found below comes from this job.
  runtime::LastErrorNumber = 0;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(printer.PrintCurrentJob());
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(runtime::LastErrorNumber, 5080);
  // A failed job must not leave the frame disabled either.
  EXPECT_TRUE(ui.frame_enabled);
}

TEST_F(QtPrintingTest, PrinterUnitTextOfThreeThousandCharactersArrivesWhole) {
  const std::string path = Temporary("unit");
  QtPrinterDevice device(QString::fromStdString(path));
  ApplPrinter printer(&device, &ui);
  std::string text;
  // Each line has 4 + 3 + 52 + 1 = 60 characters, so 50 lines make 3000. Counting from 100 to 149
  // keeps the numbers at three digits.
  for (int i = 0; i < 50; ++i) text += "line" + std::to_string(100 + i) + std::string(52, 'x') + "\n";
  ASSERT_EQ(text.size(), 3000u);
  ASSERT_TRUE(PrinterUnitText(printer, 1, "unit"));
  // The form feed ends the line "a" and the page with it, so "b" and the long text after it belong
  // to page 2.
  PrinterUnitText(printer, 5, "a\fb\n");
  PrinterUnitText(printer, 5, text);
  ASSERT_TRUE(PrinterUnitText(printer, 2, ""));
  EXPECT_EQ(PdfPages(path), 2);
  const std::string printed = CommandOutput("pdftotext -layout " + path + " -");
  // "b" after the form feed stands under the second page's header.
  std::size_t at = printed.find(" b\n");
  ASSERT_NE(at, std::string::npos);
  // The first page's footer and the second page's header, which carries the document name, both
  // have to come before the "b".
  EXPECT_LT(printed.find("Page 1 of document"), at);
  EXPECT_LT(printed.find("unit   Page 2"), at);
  for (int i = 0; i < 50; ++i) {
    const std::size_t found = printed.find("line" + std::to_string(100 + i) + std::string(52, 'x'), at);
    ASSERT_NE(found, std::string::npos) << i;
    at = found;
  }
  std::remove(path.c_str());
}

TEST_F(QtPrintingTest, PrinterBoxShowsTheJobAndItsCancelEnablesTheFrame) {
  QWidget frame;
  frame.show();
  // No printer is needed, since the box uses the frame alone.
  QtPrintUi box_ui(nullptr, &frame);
  // The name is left empty here and filled in by the next call, which the check of label 603 then
  // sees.
  ASSERT_TRUE(box_ui.ShowCancelBox("", "PDF", "/tmp/out.pdf"));
  box_ui.SetCancelBoxDocument("report");
  QDialog* box = box_ui.CancelBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowTitle(), "Print");
  EXPECT_FALSE(frame.isEnabled());
  EXPECT_EQ(box->findChild<QLabel*>("100")->text(), "Printing");
  EXPECT_EQ(box->findChild<QLabel*>("603")->text(), "report");
  EXPECT_EQ(box->findChild<QLabel*>("601")->text(), "PDF");
  EXPECT_EQ(box->findChild<QLabel*>("602")->text(), "/tmp/out.pdf");
  // Polling without a click must neither cancel nor close the box.
  EXPECT_FALSE(box_ui.PollCancel(1));
  // The slot runs during the click: it sets the flag, hides the box and schedules its deletion, so
  // the box pointer is not used after this.
  QTest::mouseClick(box->findChild<QPushButton*>("2"), Qt::LeftButton);
  // The answer stays true although the box is already closed.
  EXPECT_TRUE(box_ui.PollCancel(2));
  EXPECT_TRUE(frame.isEnabled());
  EXPECT_EQ(box_ui.CancelBox(), nullptr);
}

}  // namespace
}  // namespace quob::framework::printing::qt

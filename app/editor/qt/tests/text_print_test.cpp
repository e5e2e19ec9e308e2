// A text window printed offscreen through QScintilla into a PDF read back by poppler: the
// lines of a three-page text in order with a footer on each page, an empty text as one page
// with its footer, and a PDF that cannot be written answering false. (The Qt application
// is the one qt_text_window_test.cpp registers.)
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QString>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/editor/qt/qt_text_window.h"
#include "framework/printing/appl_printer.h"
#include "framework/printing/print_ui.h"
#include "framework/printing/qt/qt_printer_device.h"
#include "runtime/settings/settings_table.h"
#include "testing/command_output.h"

namespace quob::editor {
namespace {

using test_support::CommandOutput;
using test_support::PdfPages;

namespace printing = framework::printing;

// Points the shared BasePrinter at a scripted print dialog and a PDF device, so that a test prints
// without a user or a real printer. SetUp keeps the printer's own device and dialog object,
// PrintTo swaps in a device for one job, and TearDown puts both back and removes the PDF. The
// tests then read the finished file with pdftotext or a page count, because only the file shows
// what reached the pages.
class TextPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    kept_device = printer.Device();
    kept_ui = printer.Ui();
    printer.SetUi(&ui);
  }
  void TearDown() override {
    printer.SetDevice(kept_device);
    printer.SetUi(kept_ui);
    if (!path.empty()) std::remove(path.c_str());
  }
  bool PrintTo(QtTextWindow& window, const std::string& to) {
    // The device lives only as long as this call, so the kept one goes back before the return;
    // otherwise the shared printer would hold a dangling pointer.
    printing::qt::QtPrinterDevice device(QString::fromStdString(to));
    printer.SetDevice(&device);
    const bool printed = window.PrintText();
    printer.SetDevice(kept_device);
    return printed;
  }
  printing::ApplPrinter& printer = printing::BasePrinter();
  printing::PrinterDevice* kept_device = nullptr;
  printing::PrintUi* kept_ui = nullptr;
  printing::ScriptedPrintUi ui;
  // The fixture is built anew for each test while that test is current, so the name is known here
  // and two tests of this fixture do not share a file.
  std::string path = (std::filesystem::temp_directory_path() /
                      (std::string("quob_text_print_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf")).string();
};

TEST_F(TextPrint, ThreePagesInOrderWithTheirFooters) {
  QtTextWindow window;
  window.SetTitle("three.prg");
  std::string text;
  const int lines = 140;  // 12-point lines: a little under 50 a page
  for (int i = 1; i <= lines; ++i) text += "compute x" + std::to_string(i) + " = " + std::to_string(i * 7) + "\n";
  window.Editor().SetText(text);
  ASSERT_TRUE(PrintTo(window, path));
  EXPECT_EQ(PdfPages(path), 3);
  const std::string out = CommandOutput("pdftotext " + path + " -");
  // Each search starts where the last hit ended, so a line printed ahead of its predecessor is not
  // found and the test stops there.
  std::size_t at = 0;
  for (int i = 1; i <= lines; ++i) {
    const std::string line = "compute x" + std::to_string(i) + " = " + std::to_string(i * 7);
    const std::size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << line;
    at = found + line.size();
  }
  for (int page = 1; page <= 3; ++page)
    EXPECT_NE(out.find("Page " + std::to_string(page) + " of document"), std::string::npos) << page;
  EXPECT_NE(out.find("QUOB for Windows Version 11.10 Printed: "), std::string::npos);
}

TEST_F(TextPrint, AnEmptyTextIsOnePageWithItsFooter) {
  QtTextWindow window;
  window.SetTitle("empty.txt");
  ASSERT_TRUE(PrintTo(window, path));
  EXPECT_EQ(PdfPages(path), 1);
  EXPECT_NE(CommandOutput("pdftotext " + path + " -").find("Page 1 of document"), std::string::npos);
}

TEST_F(TextPrint, TheSelectionAloneWhenChosen) {
  QtTextWindow window;
  window.Editor().SetText("first line\nsecond line\nthird line\n");
  // "first line" and its line end take positions 0 to 10, so 11 to 22 is exactly "second line"
  // without its line end.
  window.Editor().SetSelection(11, 22);
  ui.answer.selection = true;
  ASSERT_TRUE(PrintTo(window, path));
  EXPECT_TRUE(ui.offered_selection);
  const std::string out = CommandOutput("pdftotext " + path + " -");
  EXPECT_NE(out.find("second line"), std::string::npos);
  EXPECT_EQ(out.find("first line"), std::string::npos);
  EXPECT_EQ(out.find("third line"), std::string::npos);
}

TEST_F(TextPrint, APdfThatCannotBeWrittenAnswersFalse) {
  QtTextWindow window;
  window.Editor().SetText("a line that goes nowhere\n");
  // On Linux this device can be opened but refuses written data as if the disk were full, so the
  // failure comes from writing and not from a bad path.
  EXPECT_FALSE(PrintTo(window, "/dev/full"));
  // Read after PrintTo has put the old device back, so the failure has to outlast the change of
  // device.
  EXPECT_TRUE(printer.Failed());
  EXPECT_FALSE(ui.box_shown);
}

}  // namespace
}  // namespace quob::editor

// A quarterly series of 100 values printed from the series editor into a PDF read back by
// poppler: pdftotext finds every date label and every value as the window shows it,
// pdfinfo the page count the listing's rows need.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "datawindows/editors/ts_edit_document.h"
#include "datawindows/editors/ts_edit_print.h"
#include "framework/painter/qt/font_setup.h"
#include "framework/printing/appl_printer.h"
#include "framework/printing/print_ui.h"
#include "framework/printing/qt/qt_printer_device.h"
#include "runtime/units/standard_units.h"
#include "testing/command_output.h"

namespace quob::datawindows {
namespace {

using test_support::CommandOutput;

// Entry k holds 1000 + 2.25 * k, from 1000 to 1222.75. The values rise and none repeats, so each
// can be searched for by its text.
class Editor : public TSEditDocument {
 public:
  explicit Editor(const runtime::ECalendar& c) {
    SetSeriesInfo("GDP", c, 100);
    InitValues();
  }
  void FetchValues(double* out, std::int64_t n) override {
    for (std::int64_t i = 0; i < n; ++i) out[i] = 1000 + 2.25 * static_cast<double>(i);
  }
};

TEST(SeriesEditorPrint, HundredQuarterlyValuesInAPdf) {
  painter::EnsurePainting();
  runtime::CreateStandardUnits();
  // The process number keeps test runs at the same time from writing to one file.
  const std::string path = "/tmp/quob_series_editor_print_" + std::to_string(::getpid()) + ".pdf";
  framework::printing::qt::QtPrinterDevice device(QString::fromStdString(path));
  framework::printing::ScriptedPrintUi ui;
  framework::printing::ApplPrinter& printer = framework::printing::BasePrinter();
  // The printer is shared, while the device and the ui set below are locals of this test, so the
  // former ones are noted here and put back after printing.
  framework::printing::PrinterDevice* kept_device = printer.Device();
  framework::printing::PrintUi* kept_ui = printer.Ui();
  printer.SetDevice(&device);
  printer.SetUi(&ui);
  runtime::ECalendar quarterly;
  quarterly.calendar_class = runtime::kPerYear;
  quarterly.frequency = 4;
  quarterly.start_year = 1990;
  quarterly.start_period = 1;
  Editor e(quarterly);
  ASSERT_TRUE(PrintSeriesEditor(e));
  const long pages = printer.page_counter;
  printer.SetDevice(kept_device);
  printer.SetUi(kept_ui);
  const std::string text = CommandOutput("pdftotext -layout " + path + " -");
  const std::string info = CommandOutput("pdfinfo " + path);
  const std::size_t at = info.find("Pages:");
  ASSERT_NE(at, std::string::npos) << info;
  // "Pages:" has 6 characters; stol skips the blanks that follow it.
  EXPECT_EQ(std::stol(info.substr(at + 6)), pages);
  // 100 quarters in rows of four: 25 rows of values, with the title and range above.
  const long lines_per_page = static_cast<long>(std::count(text.begin(), text.end(), '\n')) / std::max(pages, 1L);
  EXPECT_GE(pages, 1);
  // Leaves 6 lines of each page for headings. One page of 40 lines allows 25 / 34 + 1 = 1 page,
  // two of 20 allow 25 / 14 + 1 = 2. The lower bound of 1 keeps the division from failing on a
  // short page.
  EXPECT_LE(pages, 25 / std::max(lines_per_page - 6, 1L) + 1);
  // The series starts in a first quarter, so each row of four begins a year: 25 labels, 1990 to
  // 2014.
  for (int year = 1990; year < 2015; ++year) {
    const std::string label = std::to_string(year) + ":01";
    EXPECT_NE(text.find(label), std::string::npos) << label;
  }
  std::size_t from = 0;
  for (std::int64_t k = 0; k < 100; ++k) {
    std::string value = e.CellText(e.CellOfEntry(k));
    // The leading blanks only pad the cell and need not be the same in the extracted text.
    value.erase(0, value.find_first_not_of(' '));
    const std::size_t found = text.find(value, from);
    ASSERT_NE(found, std::string::npos) << value;
    // The next search starts here, so the values must also come in the order of the entries.
    from = found;
  }
  EXPECT_NE(text.find("GDP"), std::string::npos);
  EXPECT_NE(text.find("Quarterly Data From 1990:01 To 2014:04"), std::string::npos) << text.substr(0, 400);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace quob::datawindows

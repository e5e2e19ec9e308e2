// Print Series: the selected series of a native file, listed into a PDF in list order.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "datamanager/data_print_controller.h"
#include "datamanager/quob_file_document.h"
#include "framework/painter/qt/font_setup.h"
#include "framework/printing/appl_printer.h"
#include "framework/printing/print_ui.h"
#include "framework/printing/qt/qt_printer_device.h"
#include "runtime/units/standard_units.h"
#include "datamanager/qt/tests/native_fixture.h"
#include "testing/command_output.h"

namespace quob::datamanager {
namespace {

// The file holds GDP, CPI and M1 at positions 0, 1 and 2, so leaving out the middle one shows that
// the listing follows the selection and is not a run from first to last.
TEST(DataManagerPrintSeries, TheSelectedSeriesInListOrderInAPdf) {
  painter::EnsurePainting();
  runtime::CreatePrinterUnit();
  const std::string folder = MakeNativeDataFolder("print");
  ASSERT_FALSE(folder.empty());
  QUOBFileDocument file;
  ASSERT_TRUE(file.LoadFile((folder + "/data.quo").c_str()));
  file.Select(0, true);  // GDP
  file.Select(2, true);  // M1; CPI stays out
  const std::string path = folder + "/series.pdf";
  framework::printing::qt::QtPrinterDevice device(QString::fromStdString(path));
  framework::printing::ScriptedPrintUi ui;
  framework::printing::ApplPrinter& printer = framework::printing::BasePrinter();
  framework::printing::PrinterDevice* kept_device = printer.Device();
  framework::printing::PrintUi* kept_ui = printer.Ui();
  // The device and the user interface are locals of this test, while the printer outlives it, so
  // the kept pointers go back before the two are destroyed.
  printer.SetDevice(&device);
  printer.SetUi(&ui);
  const bool printed = PrintSelectedSeries(file);
  printer.SetDevice(kept_device);
  printer.SetUi(kept_ui);
  // A failed ASSERT leaves the test at once, which is why the result is checked only after the
  // printer is restored.
  ASSERT_TRUE(printed);
  const std::string text = test_support::CommandOutput("pdftotext -layout " + path + " -");
  const std::size_t gdp = text.find("GDP");
  const std::size_t m1 = text.find("M1");
  ASSERT_NE(gdp, std::string::npos) << text;
  ASSERT_NE(m1, std::string::npos) << text;
  EXPECT_LT(gdp, m1);
  EXPECT_EQ(text.find("CPI"), std::string::npos);
  // The rows with single blanks: GDP = 100 + t, then M1 = t * t, a year a row.
  std::string rows;
  // A newline becomes a blank and the indent after it is dropped, so "103  104", a newline and "
  // 2001:01" join to "103 104 2001:01".
  for (char c : text)
    if (!(c == ' ' && !rows.empty() && rows.back() == ' ')) rows += c == '\n' ? ' ' : c;
  // t is 1 in 2000:1 and 12 in 2002:4, so GDP runs from 101 to 112 and M1 from 1 to 144.
  for (const char* row : {"2000:01 101 102 103 104 2001:01 105 106 107 108 2002:01 109 110 111 112",
                          "2000:01 1 4 9 16 2001:01 25 36 49 64 2002:01 81 100 121 144"})
    EXPECT_NE(rows.find(row), std::string::npos) << row << "\n" << text;
  EXPECT_LT(rows.find("101 102"), rows.find("1 4 9 16"));
  EXPECT_NE(rows.find("Data Series"), std::string::npos);
  file.Close();
  RemoveFolder(folder);
}

}  // namespace
}  // namespace quob::datamanager

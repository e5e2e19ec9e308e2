// CopyAllFormats of a 100,000 x 20 table (eight writer passes onto the memory clipboard),
// and a 200-page series listing printed to PDF through Qt beside an office suite converting
// the same lines from a text file, in the same run.
#include <QGuiApplication>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/installed_services.h"
#include "framework/application.h"
#include "framework/clipboard/clipboard.h"
#include "framework/clipboard/memory_clipboard.h"
#include "framework/export/export_document.h"
#include "framework/painter/qt/font_setup.h"
#include "framework/printing/appl_printer.h"
#include "framework/printing/printer_unit.h"
#include "framework/printing/qt/qt_printer_device.h"
#include "platform/process_start.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_handle.h"
#include "runtime/units/memory_device.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace quob::framework;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// The table stores nothing and works out each cell when a writer asks for it, so the times contain
// no lookup in a data store, but do contain the formatting of the numbers.
class WideTable : public exporting::EExportDocument {
 public:
  std::int64_t RowCount(bool) override { return kRows; }
  std::int64_t ColumnCount(bool) override { return kColumns; }
  bool RowIncluded(bool, std::int64_t r) override { return r < kRows; }
  bool ColumnIncluded(bool, std::int64_t c) override { return c < kColumns; }
  void ColumnInfo(std::int64_t c, std::string& name, exporting::ExportCellFormat& format) override {
    name = "C" + std::to_string(c);
    format.width = 12;
  }
  void Cell(std::int64_t r, std::int64_t c, std::string& text, double& value, int& kind,
            exporting::ExportCellFormat& format) override {
    // Both the number and its text are given, and they agree: row 3, column 7 is 3 + 7 / 100,
    // written "3.07". The longest text, "99999.19", has eight characters and fits the width of 12.
    format = {12, 2, 1};
    kind = exporting::kCellNumber;
    value = static_cast<double>(r) + static_cast<double>(c) / 100;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    text = buffer;
  }
  static constexpr std::int64_t kRows = 100'000;
  static constexpr std::int64_t kColumns = 20;
};

}  // namespace

int main(int argc, char** argv) {
  quob::platform::StartProcess();
  EApplication application;
  quob::app::InstallServices();
  clipboard::MemoryClipboard memory;
  // Copying to memory keeps the desktop's clipboard out of the measurement. Only a pointer is
  // handed over, so the object must live as long as copies are made.
  clipboard::SetClipboard(&memory);
  WideTable table;
  const Clock::time_point copy_start = Clock::now();
  const bool copied = table.CopyAllFormats();
  std::printf("CopyAllFormats 100000 x 20: %.2f s (%s)\n", Seconds(copy_start), copied ? "eight formats" : "failed");
  // The writers run one at a time here to show how the time divides among them. Each pass has a
  // new unit, so the byte count is that of one format alone.
  for (int code : {124, 123, 122, 127, 131, 136, 125, 129}) {
    const Clock::time_point pass = Clock::now();
    quob::runtime::MEMORYUNIT unit("copy");
    table.ExportThroughWriter(code, &unit, false, false);
    std::printf("  writer %d: %.2f s, %zu bytes\n", code, Seconds(pass), static_cast<std::size_t>(unit.Buffer()->Count()));
  }

  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The platform is set before the Qt application is created, and painting is prepared after it,
  // since Qt's fonts need a running QGuiApplication.
  QGuiApplication qt(argc, argv);
  quob::painter::EnsurePainting();
  // The time in seconds in the name keeps the output of successive runs apart.
  const std::string folder = "/tmp/quob_export_copy_bench_" + std::to_string(static_cast<long>(std::time(nullptr)));
  std::system(("mkdir -p " + folder).c_str());
  // 200 pages of 82-character lines (67 lines a page at Courier New 9 on Letter, half-inch margins).
  constexpr int kLines = 200 * 67;
  std::string lines;
  for (int i = 0; i < kLines; ++i) lines += "line " + std::to_string(i) + std::string(70, '.') + "\n";
  printing::qt::QtPrinterDevice device(QString::fromStdString(folder + "/listing.pdf"));
  printing::ScriptedPrintUi ui;
  printing::ApplPrinter printer(&device, &ui);
  const Clock::time_point print_start = Clock::now();
  // Three calls in this order make the listing: the title, all the lines as one string, and a
  // closing call without text, whose result stands for the whole job.
  printing::PrinterUnitText(printer, 1, "listing");
  printing::PrinterUnitText(printer, 5, lines);
  const bool printed = printing::PrinterUnitText(printer, 2, "");
  std::printf("listing of %d lines to PDF: %.2f s, %lld pages (%s)\n", kLines, Seconds(print_start),
              static_cast<long long>(printer.page_counter), printed ? "written" : "failed");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the office suite opens it.
  std::ofstream(folder + "/office_lines.txt") << lines;
  const Clock::time_point office_start = Clock::now();
  // A profile of its own keeps the conversion from being passed to an office process that is
  // already running. Starting the suite and setting up that profile are part of its time.
  const int office = std::system(("soffice -env:UserInstallation=file://" + folder + "/profile --headless --convert-to pdf --outdir " +
                                  folder + " " + folder + "/office_lines.txt > /dev/null 2>&1").c_str());
  std::printf("office suite converting the same lines: %.2f s (%s)\n", Seconds(office_start), office == 0 ? "done" : "failed");
  // A missing or failing office suite is only printed; the exit status depends on the copy and the
  // listing.
  return copied && printed ? 0 : 1;
}

// A page model with a scripted dialog and cancel box, and a job printing numbered lines
// under a title and the standard footer.
#pragma once
#include <string>

#include "framework/printing/appl_printer.h"
#include "framework/printing/page_model_printer.h"
#include "framework/printing/print_ui.h"

namespace quob::framework::printing {

// Prints a document of count_ numbered lines, giving tests a job of predictable length. The header
// prints one title line for part 0 and returns false for later parts. PrintPages gives up before
// any page if the document does not open, and prints the last page's footer itself before
// finishing that page.
class LinesJob : public EPrinterJob {
 public:
  LinesJob(ApplPrinter* on, int count, int orientation = 0) : EPrinterJob(on), count_(count), orientation_(orientation) {
    footer = StandardFooter;
    header = [](ApplPrinter& p, EPrinterJob& job, int part) {
      if (part > 0) return false;
      p.Output("Title page " + std::to_string(job.page_number));
      p.NewLine();
      return true;
    };
  }
  bool PrintPages() override {
    if (!printer->OpenDocument("lines", orientation_)) return false;
    printer->NewPage();
    for (int i = 1; i <= count_; ++i) {
      printer->Output("line " + std::to_string(i));
      printer->NewLine();
    }
    printer->PrintFooter();
    printer->FinishPage();
    return printer->CloseDocument();
  }

 private:
  int count_;
  int orientation_;
};

struct PrinterFixture {
  // These settings are shared, so every fixture sets them again, whatever an earlier test left.
  PrinterFixture() { SharedPrintSettings().margin_left = SharedPrintSettings().margin_top =
                         SharedPrintSettings().margin_right = SharedPrintSettings().margin_bottom = 500; }
  // model and ui come before printer, which holds their addresses and is destroyed first.
  PageModelPrinter model;
  ScriptedPrintUi ui;
  ApplPrinter printer{&model, &ui};
};

}  // namespace quob::framework::printing

// The PRINTER unit's device requests on the base printer.
#include "framework/printing/printer_unit.h"

#include <memory>
#include <string>

#include "framework/printing/appl_printer.h"
#include "runtime/units/print_device.h"

namespace quob::framework::printing {

namespace {

// The job of a document written through the unit: its name and the page number as the
// header, the standard footer.
class UnitPrintJob : public EPrinterJob {
 public:
  UnitPrintJob(ApplPrinter* on, std::string name) : EPrinterJob(on), name_(std::move(name)) {
    footer = StandardFooter;
    header = [this](ApplPrinter& p, EPrinterJob& job, int part) {
      if (part > 0) return false;
      p.Output(name_ + "\tPage " + std::to_string(job.page_number));
      p.NewLine();
      return true;
    };
  }
  bool PrintPages() override { return true; }

 private:
  std::string name_;
};

std::unique_ptr<UnitPrintJob> g_unit_job;

void EndPageWithFooter(ApplPrinter& printer) {
  printer.PrintFooter();
  printer.FinishPage();
  printer.page_ended = true;
}

// Prints one piece of a line and ends it by its line end (0: the text ended without one).
void PrintPiece(ApplPrinter& printer, std::string_view piece, char end) {
  if (printer.page_ended) printer.NewPage();
  printer.Output(piece);
  if (end == '\f') {
    printer.EndLine();
    printer.line_ended = true;
    EndPageWithFooter(printer);
  } else {
    printer.NewLine();
  }
}

void PrintLines(ApplPrinter& printer, std::string_view text) {
  if (text.empty()) {
    PrintPiece(printer, {}, '\n');
    return;
  }
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\n' && c != '\f' && c != '\r') continue;
    PrintPiece(printer, text.substr(start, i - start), c);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start == 0) {
    // No line end at all: the formatter hands long lines over in parts, so the part is
    // printed and the line stays open for the next.
    printer.Output(text);
    return;
  }
  if (start < text.size()) PrintPiece(printer, text.substr(start), 0);
}

bool UnitHook(int type, const char* text) {
  return PrinterUnitText(BasePrinter(), type, text != nullptr ? std::string_view(text) : std::string_view());
}

}  // namespace

bool PrinterUnitText(ApplPrinter& printer, int type, std::string_view text) {
  switch (type) {
    case 1: {
      g_unit_job.reset();
      g_unit_job = std::make_unique<UnitPrintJob>(&printer, std::string(text));
      printer.page_counter = 0;
      printer.reserved_lines = 0;
      printer.lines_after_header = 0;
      return printer.OpenDocument(std::string(text), 0);
    }
    case 2: {
      if (!printer.page_ended) EndPageWithFooter(printer);
      const bool closed = printer.CloseDocument();
      g_unit_job.reset();
      return closed;
    }
    case 3: printer.NewPage(); return true;
    case 4: EndPageWithFooter(printer); return true;
    case 5: PrintLines(printer, text); return true;
    default: return true;
  }
}

void InstallPrinterUnit() { runtime::SetPrintJobHook(UnitHook); }

}  // namespace quob::framework::printing

// The program's two printers: the base printer (text, reports, tables, page set-up) and
// the graph printer, made once at start and kept for the whole run. The printing layer
// installs the factory that makes them; until it does, both are absent and printing
// commands have nothing to print to.
#pragma once
#include <functional>
#include <memory>

namespace quob::app {

enum class PrinterRole { kBase, kGraph };

//! A printer as the program keeps it; the printing layer derives its printers from this.
class ApplPrinter {
 public:
  virtual ~ApplPrinter() = default;
};

using PrinterFactory = std::function<std::unique_ptr<ApplPrinter>(PrinterRole)>;

//! Installs the factory of the printing layer (an empty one: none).
void SetPrinterFactory(PrinterFactory factory);

class ApplicationPrinters {
 public:
  //! Makes both printers through the installed factory.
  ApplicationPrinters();
  ApplPrinter* Base() const { return base_.get(); }
  ApplPrinter* Graph() const { return graph_.get(); }
  //! The graph printer goes before the base printer at the end of a run.
  void ReleaseGraphPrinter() { graph_.reset(); }

 private:
  std::unique_ptr<ApplPrinter> base_;
  std::unique_ptr<ApplPrinter> graph_;
};

}  // namespace quob::app

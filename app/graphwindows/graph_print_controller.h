// Printing a graph window: one page on the graph printer, the graph placed by its fixed
// page or by the page's shape, drawn by the device's own player.
#pragma once
#include <functional>

#include "app/graphwindows/graph_print_layout.h"
#include "framework/printing/printer_job.h"

namespace quob::framework::printing {
class PrinterDevice;
}

namespace quob::graphwindows {

class GraphWindowDocuments;
struct GraphWindowDocument;

//! Plays the graph into the rectangle of the device's open page (printer pixels from the
//! printable area's top-left corner).
using GraphPageDrawer =
    std::function<void(framework::printing::PrinterDevice& device, graphics::GraphSource& source, const PrintRect& rect)>;

//! The print job of a graph window: the document named after the window, one page.
class GraphPrintController : public framework::printing::EPrinterJob {
 public:
  GraphPrintController(framework::printing::ApplPrinter* printer, GraphWindowDocuments& documents,
                       GraphWindowDocument& window, GraphPageDrawer drawer);
  //! False when the window holds no finished graph or the printer refused the document,
  //! the page or its end.
  bool PrintPages() override;
  //! Where the graph went on the page (tests).
  const PrintRect& Placed() const { return placed_; }

 private:
  GraphWindowDocuments& documents_;
  GraphWindowDocument& window_;
  GraphPageDrawer drawer_;
  PrintRect placed_;
};

//! Print of a graph window on the graph printer: the print dialog, the page; false when
//! cancelled or printing failed (a failure alerts).
bool PrintGraphWindow(GraphWindowDocuments& documents, GraphWindowDocument& window, const GraphPageDrawer& drawer);

}  // namespace quob::graphwindows

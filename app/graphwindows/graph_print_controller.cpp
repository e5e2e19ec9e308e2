// The graph window's print job.
#include "app/graphwindows/graph_print_controller.h"

#include <utility>

#include "app/graphwindows/graph_window_documents.h"
#include "framework/printing/appl_printer.h"

namespace quob::graphwindows {

GraphPrintController::GraphPrintController(framework::printing::ApplPrinter* on, GraphWindowDocuments& documents,
                                           GraphWindowDocument& window, GraphPageDrawer drawer)
    : EPrinterJob(on), documents_(documents), window_(window), drawer_(std::move(drawer)) {}

bool GraphPrintController::PrintPages() {
  framework::printing::ApplPrinter& p = *printer;
  // The first call only asks whether a finished graph is there, with an empty play function, so
  // that no document is opened on the printer for nothing.
  framework::printing::PrinterDevice* device = p.Device();
  // A window still recording, or without a graph, prints nothing at all.
  if (device == nullptr || !documents_.PlayIfComplete(window_, [](graphics::GraphSource&) {})) return false;
  p.page_counter = 0;
  p.reserved_lines = 0;
  p.lines_after_header = 0;
  if (!p.OpenDocument(window_.title, 0)) return false;
  p.NewPage();
  const framework::printing::PageGeometry geometry = device->Geometry();
  PrintPage page;
  page.width = static_cast<int>(geometry.printable_width);
  page.height = static_cast<int>(geometry.printable_height);
  page.dots_x = geometry.dots_per_inch_x;
  page.dots_y = geometry.dots_per_inch_y;
  // The windows' lock was free since the first check, so the window may be recording again by now.
  // Then drawn stays false, but the page and the document are still ended below before the job
  // answers false.
  const bool drawn = documents_.PlayIfComplete(window_, [&](graphics::GraphSource& source) {
    placed_ = PrintedGraphRect(source, page);
    // After a cancel the placement is still worked out and only the drawing is left out.
    if (drawer_ && !p.Cancelled()) drawer_(*device, source, placed_);
  });
  p.FinishPage();
  p.page_ended = true;
  const bool closed = p.CloseDocument();
  return drawn && closed;
}

bool PrintGraphWindow(GraphWindowDocuments& documents, GraphWindowDocument& window, const GraphPageDrawer& drawer) {
  framework::printing::ApplPrinter& printer = framework::printing::GraphPrinter();
  // The job holds references to the documents and the window, so both must outlive
  // PrintCurrentJob; the drawer is copied into it.
  GraphPrintController job(&printer, documents, window, drawer);
  return printer.PrintCurrentJob();
}

}  // namespace quob::graphwindows

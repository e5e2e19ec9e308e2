// The text window's print operation.
#include "app/editor/text_print_controller.h"

#include "app/editor/edit_document.h"
#include "framework/printing/appl_printer.h"
#include "runtime/settings/settings_table.h"

namespace quob::editor {

namespace printing = framework::printing;

// The printer comes in through the base class, while the document and formatter are held by
// reference, so both must outlive the job.
TextPrintController::TextPrintController(printing::ApplPrinter* on, EditDocument& document,
                                         TextPageFormatter& formatter)
    : EPrinterJob(on), document_(document), formatter_(formatter) {
  const IEditor& editor = document_.Editor();
  // A bare caret has equal ends, so the strict comparison counts it as no selection.
  selection_available = editor.SelectionEnd() > editor.SelectionStart();
}

// Prints the half-open range from start to end, one FormatPage call a page, where the position
// returned becomes the start of the next page.
bool TextPrintController::PrintPages() {
  printing::ApplPrinter& p = *printer;
  const IEditor& editor = document_.Editor();
  Position start = 0, end = editor.Length();
  if (print_selection) {
    start = editor.SelectionStart();
    end = editor.SelectionEnd();
  }
  // The printer is shared, so the counts are reset before the document opens; otherwise page
  // numbering would go on from the job before.
  p.page_counter = 0;
  p.reserved_lines = 0;
  p.lines_after_header = 0;
  if (!p.OpenDocument(document_.DisplayTitle(), 0)) return false;
  const runtime::StartupSettings& settings = runtime::Settings();
  p.SetPrintFont(settings.edit_face[0] != '\0' ? settings.edit_face : "Courier New",
                 settings.edit_size > 0 ? settings.edit_size : 12);
  footer = printing::StandardFooter;
  formatter_.PreparePrinting();
  printing::PrinterDevice& device = *p.Device();
  const printing::PageGeometry geometry = device.Geometry();
  const PrintArea page{0, 0, geometry.printable_width, geometry.printable_height};
  bool closed_page = false;
  while (start < end && !p.Cancelled() && !p.Failed()) {
    p.NewPage();
    // PrintArea holds edges, not sizes, hence margin plus width and margin plus height.
    const PrintArea text{p.left_margin(), p.top_margin(), p.left_margin() + p.PrintableWidth(),
                         p.top_margin() + p.PrintableHeight()};
    const Position next = formatter_.FormatPage(device, start, end, text, page);
    p.PrintFooter();
    p.FinishPage();
    p.page_ended = true;
    closed_page = true;
    if (next <= start) break;  // a component that lays out nothing would loop for ever
    start = next;
  }
  if (!closed_page) {  // an empty text is one page with its footer
    p.NewPage();
    p.PrintFooter();
    p.FinishPage();
    p.page_ended = true;
  }
  return p.CloseDocument();
}

bool PrintTextWindow(EditDocument& document, TextPageFormatter& formatter) {
  printing::ApplPrinter& printer = printing::BasePrinter();
  // PrintCurrentJob takes no argument: the job is tied to the printer by its constructor and must
  // stay alive until the call returns.
  TextPrintController job(&printer, document, formatter);
  return printer.PrintCurrentJob();
}

}  // namespace quob::editor

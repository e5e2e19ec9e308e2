// Printing a text window on the base printer: its text (or the selection) laid out page by
// page by the editing component, each page with the standard footer.
#pragma once
#include "app/editor/editor.h"
#include "framework/printing/printer_job.h"

namespace quob::framework::printing {
class PrinterDevice;
}

namespace quob::editor {

class EditDocument;

//! A rectangle on the printer's page, device units from the printable area's corner.
struct PrintArea {
  double left = 0, top = 0, right = 0, bottom = 0;
};

//! The editing component's printing (SCI_FORMATRANGE and its modes) behind a narrow
//! interface: QScintilla on the desktop, a stand-in in the tests.
class TextPageFormatter {
 public:
  virtual ~TextPageFormatter() = default;
  //! Word wrap and black on white for printing.
  virtual void PreparePrinting() = 0;
  //! Lays out and draws the text from start (up to end) into the text area of the device's
  //! open page; answers where the next page starts.
  virtual Position FormatPage(framework::printing::PrinterDevice& device, Position start, Position end,
                              const PrintArea& text, const PrintArea& page) = 0;
};

//! The print job of a text window.
class TextPrintController : public framework::printing::EPrinterJob {
 public:
  TextPrintController(framework::printing::ApplPrinter* printer, EditDocument& document, TextPageFormatter& formatter);
  //! The window's print operation; false when the printer refused the document, a page or
  //! the document's end.
  bool PrintPages() override;

 private:
  EditDocument& document_;
  TextPageFormatter& formatter_;
};

//! Print of a text window on the base printer: the print dialog (Selection offered when the
//! window has one), the pages; false when cancelled or printing failed (a failure alerts).
bool PrintTextWindow(EditDocument& document, TextPageFormatter& formatter);

}  // namespace quob::editor

// Pages of a text window laid out and drawn by the editing component itself.
#include "app/editor/qt/qsci_page_formatter.h"

#include <Qsci/qsciscintillabase.h>

#include <QPainter>
#include <cmath>

#include "framework/printing/qt/qt_printer_device.h"

namespace quob::editor {

// Both settings are stored in the widget and apply to later SCI_FORMATRANGE calls, so this belongs
// before the first page.
void QsciPageFormatter::PreparePrinting() {
  widget_.SendScintilla(QsciScintillaBase::SCI_SETPRINTWRAPMODE, QsciScintillaBase::SC_WRAP_WORD);
  widget_.SendScintilla(QsciScintillaBase::SCI_SETPRINTCOLOURMODE, QsciScintillaBase::SC_PRINT_BLACKONWHITE);
}

// Returns the position after the last character that fitted, which is where the next page starts.
Position QsciPageFormatter::FormatPage(framework::printing::PrinterDevice& device, Position start, Position end,
                                       const PrintArea& text, const PrintArea& /*page*/) {
  // Gives null for any other kind of device, which has no Qt painter to offer.
  auto* printer = dynamic_cast<framework::printing::qt::QtPrinterDevice*>(&device);
  QPainter* painter = printer != nullptr ? printer->Painter() : nullptr;
  // The width is rounded from the exact difference, not from the rounded edges: 10.4 to 99.6 gives
  // left 10 and width 89.
  const QRect area(static_cast<int>(std::lround(text.left)), static_cast<int>(std::lround(text.top)),
                   static_cast<int>(std::lround(text.right - text.left)),
                   static_cast<int>(std::lround(text.bottom - text.top)));
  if (painter == nullptr) return end;
  // The component changes the painter's state while drawing, so it is saved and restored around
  // the call.
  painter->save();
  const long next = widget_.SendScintilla(QsciScintillaBase::SCI_FORMATRANGE, 1UL, painter, area,
                                          static_cast<long>(start), static_cast<long>(end));
  painter->restore();
  return next;
}

}  // namespace quob::editor

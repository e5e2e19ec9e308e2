// The printing of a QScintilla widget: SCI_FORMATRANGE onto the painter of the Qt
// printer's open page.
#pragma once
#include "app/editor/text_print_controller.h"

class QsciScintillaBase;

namespace quob::editor {

class QsciPageFormatter : public TextPageFormatter {
 public:
  explicit QsciPageFormatter(QsciScintillaBase& widget) : widget_(widget) {}
  void PreparePrinting() override;
  //! On a device without a painter the range is laid out without drawing.
  Position FormatPage(framework::printing::PrinterDevice& device, Position start, Position end,
                      const PrintArea& text, const PrintArea& page) override;

 private:
  QsciScintillaBase& widget_;
};

}  // namespace quob::editor

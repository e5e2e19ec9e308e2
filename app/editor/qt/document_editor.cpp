/*
 * Sets up a text widget for single-byte text, with UTF-8 off and code page 0, behind the IEditor
 * interface.
 */
#include "app/editor/qt/document_editor.h"

#include <Qsci/qsciscintilla.h>

namespace quob::editor {

// The widget's holder is the first base, so the widget exists before QsciEditor receives it.
DocumentEditor::DocumentEditor() : QsciEditor(*widget) {
  widget->setUtf8(false);
  widget->SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, 0UL);
}

std::unique_ptr<IEditor> MakeDocumentEditor() { return std::make_unique<DocumentEditor>(); }

}  // namespace quob::editor

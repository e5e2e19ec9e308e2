// An editing component over a widget of its own that is never shown: the text of a
// project item, which the windows viewing the item show and edit too.
#pragma once
#include <memory>

#include "app/editor/qt/qsci_editor.h"
#include "app/editor/qt/qt_text_window.h"

namespace quob::editor {

class DocumentEditor : private TextWidgetHolder, public QsciEditor {
 public:
  DocumentEditor();
};

//! A new one (the project items' editor factory on the desktop).
std::unique_ptr<IEditor> MakeDocumentEditor();

}  // namespace quob::editor

// A scratch window over a QScintilla widget: its own lines run on Enter and their output
// lands right below them; the keys reach the window's model before the widget.
#pragma once
#include <memory>

#include "app/editor/qt/qt_text_window.h"
#include "app/runs/scratch_document.h"

class QsciScintilla;

namespace quob::app::runs::qt {

class ProgramKeyFilter;

class QtScratchWindow : private editor::TextWidgetHolder, public QUOBScratchDocument {
 public:
  QtScratchWindow();
  ~QtScratchWindow() override;
  QsciScintilla& Widget() { return *widget; }

 private:
  std::unique_ptr<ProgramKeyFilter> key_filter_;
};

}  // namespace quob::app::runs::qt

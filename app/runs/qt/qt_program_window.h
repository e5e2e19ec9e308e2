// A program window over a QScintilla widget: Enter and Ctrl+L reach the window's model
// before the widget (Enter as its key-down and character events), the component's
// notifications reach the model, and the run's tool bar states are shown on request.
#pragma once
#include <QObject>
#include <functional>
#include <memory>

#include "app/editor/qt/qt_text_window.h"
#include "app/runs/quob_text_document.h"

class QsciScintilla;

namespace quob::app::runs::qt {

class ProgramKeyFilter;

class QtProgramWindow : private editor::TextWidgetHolder, public QUOBTextDocument {
 public:
  explicit QtProgramWindow(TextWindowKind kind = TextWindowKind::kProgram);
  ~QtProgramWindow() override;
  QsciScintilla& Widget() { return *widget; }
  void ToolStatesChanged() override {
    if (on_tool_states) on_tool_states(Tools());
  }
  std::function<void(const ToolStates&)> on_tool_states;  //!< the tool bar's view
  //! Print (10010): the text or the selection on the base printer.
  void Print() override { PrintText(); }
  //! Print's answer: false when cancelled or printing failed.
  bool PrintText();

 private:
  std::unique_ptr<ProgramKeyFilter> key_filter_;
};

}  // namespace quob::app::runs::qt

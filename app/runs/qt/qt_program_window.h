// A program window over a QScintilla widget: the text widget's set-up of every text window,
// its lexer and line-number margin by the window's role, Enter and Ctrl+L reaching the
// window's model before the widget (Enter as its key-down and character events), the
// component's notifications reaching the model, and the window's own right-click menu.
#pragma once
#include <QObject>
#include <functional>
#include <memory>

#include "app/editor/qt/qt_text_window.h"
#include "app/runs/quob_text_document.h"

class QsciScintilla;

namespace quob::editor {
class LexerQUOB;
}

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
  //! The lexer while colouring has been on once, else null.
  editor::LexerQUOB* Lexer() { return lexer_; }

  void SetupView() override;
  void ColouringChanged() override;
  void ViewSettingsChanged() override;

 private:
  std::unique_ptr<ProgramKeyFilter> key_filter_;
  editor::LexerQUOB* lexer_ = nullptr;  // owned by the widget
};

}  // namespace quob::app::runs::qt

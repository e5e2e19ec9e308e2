// A text window over a QScintilla widget: the widget made and set up in the constructor
// (the component's styles, colours, keys and margins), its keys and notifications passed
// to the window's model, and the program lexer installed on request.
#pragma once
#include <QObject>
#include <functional>
#include <memory>

#include "app/editor/text_document.h"

class QsciScintilla;

namespace quob::editor {

class LexerQUOB;

//! Owns the widget so that it exists before the window model that edits through it.
struct TextWidgetHolder {
  TextWidgetHolder();
  ~TextWidgetHolder();
  std::unique_ptr<QsciScintilla> widget;
};

//! A plain text window with its QScintilla widget.
class QtTextWindow : private TextWidgetHolder, public ETextDocument {
 public:
  QtTextWindow();
  ~QtTextWindow() override;
  QsciScintilla& Widget() { return *widget; }

  void StatusChanged() override;
  //! Print (10010): the text or the selection on the base printer.
  void Print() override { PrintText(); }
  //! Print's answer: false when cancelled or printing failed.
  bool PrintText();
  //! Installs the program lexer (colouring on) and styles the whole text.
  void SetupLexer();
  LexerQUOB* Lexer() { return lexer_; }
  std::function<void(const std::string&)> on_status;  //!< shows the status text in the frame

 private:
  class KeyFilter;
  std::unique_ptr<KeyFilter> key_filter_;
  LexerQUOB* lexer_ = nullptr;
};

}  // namespace quob::editor

// LexerQUOB: the program language's lexer in the editing component, styling each range it
// is asked for through StyleLine.
#pragma once
#include <Qsci/qscilexercustom.h>

#include "app/editor/lexer_style.h"

namespace quob::editor {

//! The lexer of program windows; knows no keywords.
class LexerQUOB final : public QsciLexerCustom {
 public:
  //! Its colours are computed from the window background and text colours now.
  LexerQUOB(QObject* parent, Rgb background, Rgb text, const QFont& font);

  const char* language() const override { return "QUOB"; }
  QString description(int style) const override;
  void styleText(int start, int end) override;

  void SetColouring(bool on) { colouring_ = on; }  //!< off: every line default text
  bool Colouring() const { return colouring_; }

 private:
  bool colouring_ = true;
};

}  // namespace quob::editor

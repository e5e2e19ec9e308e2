// The set-up of a text window's QScintilla widget, the same for plain text, program and
// scratch windows: code page 0, the editor font in every style, the note style, tabs,
// keys, idle styling, the scheme's colours (read now: a later change of the scheme reaches
// the windows made afterwards), the marker margin and the line-number margin.
#pragma once
#include "app/editor/editor.h"

class QsciScintilla;

namespace quob::editor {

class LexerQUOB;

inline constexpr int kMarkerMarginWidth = 16;  //!< pixels of margin 1 once a window shows it

//! The styles, keys and options of the component (its styles cleared to the default).
void SetupEditor(QsciScintilla& widget);
//! Selection, brace, link, caret and line-number colours from the colour manager.
void SetupColours(QsciScintilla& widget);
//! Margin 1: the markers, 16 pixels in RGB(221, 221, 221).
void SetupMarkerMargin(QsciScintilla& widget);
//! Margin 0: line numbers in the editor font, as wide as "_999999", or width 0 when off.
void SetupLineNumberMargin(QsciScintilla& widget, bool show);
//! The note style and the colours again, after a lexer installed its own styles.
void RestyleAfterLexer(QsciScintilla& widget);
//! A new program lexer in the scheme's colours, installed (owned by the widget), colouring on.
LexerQUOB* InstallProgramLexer(QsciScintilla& widget);
//! The editor font and tab width again (settings changed).
void ApplyEditorSettings(QsciScintilla& widget);

}  // namespace quob::editor

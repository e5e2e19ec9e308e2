// The text widget's styles, colours and margins.
#include "app/editor/qt/text_widget_setup.h"

#include <Qsci/qsciscintilla.h>

#include "app/editor/qt/editor_font.h"
#include "app/editor/qt/lexer_quob.h"
#include "app/editor/sci_text_document.h"
#include "framework/application.h"
#include "framework/dialogs/dialog_metrics.h"
#include "runtime/settings/settings_table.h"

namespace quob::editor {

using Base = QsciScintillaBase;

namespace {

// Sends a QScintilla widget the messages that give it fonts, colours, margins and keys. Order
// matters: SetupEditor fills the default style and copies it into the others, so the note style
// and the colours of SetupColours must come after it. A lexer brings styles of its own, which is
// why InstallProgramLexer ends with RestyleAfterLexer. Colours come from Scheme and fonts from
// ScaledEditorFont, both read afresh on each call and not stored here.
inline constexpr int kNoteStyle = 512;

long SciColour(framework::Colour c) { return static_cast<long>(c & 0xFFFFFF); }  // the component's BGR order

// SendScintilla is overloaded on its argument types, so the style number is cast to the exact type
// to pick the numeric overload.
unsigned long Style(int style) { return static_cast<unsigned long>(style); }

struct SchemeColours {
  framework::Colour background = framework::MakeColour(255, 255, 255);
  framework::Colour text = framework::MakeColour(0, 0, 0);
  framework::Colour highlight = framework::MakeColour(0, 120, 215);
  framework::Colour highlight_text = framework::MakeColour(255, 255, 255);
  framework::Colour menu_bar = framework::MakeColour(240, 240, 240);
  framework::Colour menu_text = framework::MakeColour(0, 0, 0);
  framework::Colour link = framework::MakeColour(0, 102, 204);
};

// Answers a copy, so later changes in the application do not reach it. Without an application the
// fixed defaults of SchemeColours stand.
SchemeColours Scheme() {
  SchemeColours c;
  if (auto* app = framework::EApplication::Current()) {
    c.background = app->WindowBackground();
    c.text = app->WindowText();
    c.highlight = app->Highlight();
    c.highlight_text = app->HighlightText();
    c.menu_bar = app->ButtonFace();
    c.menu_text = app->ButtonText();
    c.link = app->HotLight();
  }
  return c;
}

// The font's face and size in one style.
void SetStyleFont(QsciScintilla& w, int style, const QFont& font) {
  // The byte array is a named local so that the pointer from constData stays valid during the call
  // below.
  const QByteArray face = font.family().toLatin1();
  w.SendScintilla(Base::SCI_STYLESETFONT, static_cast<uintptr_t>(style), face.constData());
  w.SendScintilla(Base::SCI_STYLESETSIZE, Style(style), static_cast<long>(font.pointSize()));
}

QFont ScaledEditorFont() {
  QFont font = EditorFont();
  // Scaling a small font down could round to 0, which Qt does not accept as a point size, so 1 is
  // the floor.
  font.setPointSize(std::max(1, framework::dialogs::ScaleByTextFactor(font.pointSize())));
  return font;
}

// Notes: "Arial" at the editor's size, black on RGB(255, 255, 237).
void SetupNoteStyle(QsciScintilla& w, const QFont& font) {
  w.SendScintilla(Base::SCI_STYLESETFONT, static_cast<uintptr_t>(kNoteStyle), "Arial");
  w.SendScintilla(Base::SCI_STYLESETSIZE, Style(kNoteStyle), static_cast<long>(font.pointSize()));
  w.SendScintilla(Base::SCI_STYLESETBACK, Style(kNoteStyle), SciColour(framework::MakeColour(255, 255, 237)));
  w.SendScintilla(Base::SCI_STYLESETFORE, Style(kNoteStyle), 0L);
}

// Takes the lowest byte first: 0xD77800 gives 0, 120, 215.
Rgb ToRgb(framework::Colour c) {
  return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)};
}

// A setting of 0 or less falls back to 3; a setting of 4 gives 4.
int IndentWidth() { return runtime::Settings().indent > 0 ? runtime::Settings().indent : 3; }

}  // namespace

void SetupEditor(QsciScintilla& w) {
  w.setUtf8(false);
  // With code page 0 one byte is one character, so positions in the text count characters.
  w.SendScintilla(Base::SCI_SETCODEPAGE, 0UL);
  const QFont font = ScaledEditorFont();
  const SchemeColours colours = Scheme();
  SetStyleFont(w, Base::STYLE_DEFAULT, font);
  w.SendScintilla(Base::SCI_STYLESETBACK, Style(Base::STYLE_DEFAULT), SciColour(colours.background));
  w.SendScintilla(Base::SCI_STYLESETFORE, Style(Base::STYLE_DEFAULT), SciColour(colours.text));
  // Copies the default style into the other styles. The font and colours above must be set before
  // it, and any style that differs must be set after it, or it is overwritten.
  w.SendScintilla(Base::SCI_STYLECLEARALL);
  w.SendScintilla(Base::SCI_SETTABWIDTH, static_cast<unsigned long>(IndentWidth()));
  w.SendScintilla(Base::SCI_SETUSETABS, 0UL);
  // Styles above 255 exist only once allocated. Extended styles start at 256, so 512 of them reach
  // 767 and take in kNoteStyle.
  w.SendScintilla(Base::SCI_ALLOCATEEXTENDEDSTYLES, 512UL);
  // The offset is added to an annotation's own style number, so a note in style 0 is drawn in
  // style 512.
  w.SendScintilla(Base::SCI_ANNOTATIONSETSTYLEOFFSET, Style(kNoteStyle));
  SetupNoteStyle(w, font);
  for (unsigned long key : {'L', 'l'})  // Ctrl+L belongs to the frame
    w.SendScintilla(Base::SCI_CLEARCMDKEY, key + (static_cast<unsigned long>(Base::SCMOD_CTRL) << 16));
  auto* app = framework::EApplication::Current();
  // With 1, part of the styling is left to idle time; without an application, or without an
  // interpreter thread, it is all done before painting.
  w.SendScintilla(Base::SCI_SETIDLESTYLING, app != nullptr && app->UsesInterpreterThread() ? 1UL : 0UL);
  // Margin 1 starts hidden at width 0, with its type and colour ready; SetupMarkerMargin gives it
  // a width.
  w.SendScintilla(Base::SCI_SETMARGINWIDTHN, 1UL, 0L);
  w.SendScintilla(Base::SCI_SETMARGINTYPEN, 1UL, static_cast<long>(Base::SC_MARGIN_COLOUR));
  w.SendScintilla(Base::SCI_SETMARGINBACKN, 1UL, SciColour(framework::MakeColour(221, 221, 221)));
  w.setMarginWidth(0, 0);
  w.SendScintilla(Base::SCI_MARKERDEFINE, static_cast<unsigned long>(kMarkerNumber), static_cast<long>(Base::SC_MARK_ARROW));
}

void SetupColours(QsciScintilla& w) {
  const SchemeColours c = Scheme();
  // The 1 in this and the next call switches the colour on; with 0 the component would ignore the
  // colour given.
  w.SendScintilla(Base::SCI_SETSELBACK, 1UL, SciColour(c.highlight));
  w.SendScintilla(Base::SCI_SETSELFORE, 1UL, SciColour(c.highlight_text));
  w.SendScintilla(Base::SCI_STYLESETBACK, 1UL, SciColour(c.background));
  w.SendScintilla(Base::SCI_STYLESETFORE, 1UL, SciColour(c.text));
  w.SendScintilla(Base::SCI_STYLESETBACK, Style(Base::STYLE_LINENUMBER), SciColour(c.menu_bar));
  w.SendScintilla(Base::SCI_STYLESETFORE, Style(Base::STYLE_LINENUMBER), SciColour(c.menu_text));
  w.SendScintilla(Base::SCI_STYLESETFORE, 101UL, SciColour(c.text));
  w.SendScintilla(Base::SCI_STYLESETFORE, 102UL, SciColour(c.link));
  // Only the background is set for the two brace styles, so their text colour stays what the
  // default style or the lexer gave.
  w.SendScintilla(Base::SCI_STYLESETBACK, Style(Base::STYLE_BRACELIGHT), SciColour(framework::MakeColour(253, 187, 132)));
  w.SendScintilla(Base::SCI_STYLESETBACK, Style(Base::STYLE_BRACEBAD), SciColour(framework::MakeColour(227, 74, 51)));
  w.SendScintilla(Base::SCI_SETCARETFORE, SciColour(c.text));
}

void SetupMarkerMargin(QsciScintilla& w) {
  w.SendScintilla(Base::SCI_SETMARGINWIDTHN, 1UL, static_cast<long>(kMarkerMarginWidth));
  w.SendScintilla(Base::SCI_SETMARGINTYPEN, 1UL, static_cast<long>(Base::SC_MARGIN_COLOUR));
  w.SendScintilla(Base::SCI_SETMARGINBACKN, 1UL, SciColour(framework::MakeColour(221, 221, 221)));
}

void SetupLineNumberMargin(QsciScintilla& w, bool show) {
  // The font goes in before the width is measured below, because the measurement uses the
  // line-number style as it stands then.
  SetStyleFont(w, Base::STYLE_LINENUMBER, ScaledEditorFont());
  w.SendScintilla(Base::SCI_SETMARGINTYPEN, 0UL, static_cast<long>(Base::SC_MARGIN_NUMBER));
  // The sample leaves room for six digits and a little space beside them.
  const long width = show ? w.SendScintilla(Base::SCI_TEXTWIDTH, Style(Base::STYLE_LINENUMBER), "_999999") : 0L;
  w.SendScintilla(Base::SCI_SETMARGINWIDTHN, 0UL, width);
}

void RestyleAfterLexer(QsciScintilla& w) {
  SetupNoteStyle(w, ScaledEditorFont());
  SetupColours(w);
}

LexerQUOB* InstallProgramLexer(QsciScintilla& w) {
  const SchemeColours c = Scheme();
  // The widget is the lexer's parent and deletes it; setLexer itself takes no ownership, so the
  // caller must not delete the returned pointer.
  auto* lexer = new LexerQUOB(&w, ToRgb(c.background), ToRgb(c.text), ScaledEditorFont());
  w.setLexer(lexer);
  w.SendScintilla(Base::SCI_SETPROPERTY, "fold", "0");
  // Has to follow setLexer, which writes the lexer's fonts and colours over the component's
  // styles.
  RestyleAfterLexer(w);
  return lexer;
}

void ApplyEditorSettings(QsciScintilla& w) {
  // Style 0 alone takes the font here; the line-number style gets it when SetupLineNumberMargin
  // runs again.
  SetStyleFont(w, 0, ScaledEditorFont());
  w.SendScintilla(Base::SCI_SETTABWIDTH, static_cast<unsigned long>(IndentWidth()));
}

}  // namespace quob::editor

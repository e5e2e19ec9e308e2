// The program language's lexer.
#include "app/editor/qt/lexer_quob.h"

#include <Qsci/qsciscintilla.h>

#include <string>
#include <vector>

namespace quob::editor {

namespace {

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

}  // namespace

LexerQUOB::LexerQUOB(QObject* parent, Rgb background, Rgb text, const QFont& font) : QsciLexerCustom(parent) {
  const LexerColours colours = ColoursOnBackground(background);
  setDefaultPaper(ToQColor(background));
  setDefaultColor(ToQColor(text));
  setDefaultFont(font);
  // These styles get the plain look first; the calls below then set the colours of the special
  // ones.
  for (int style : {0, 1, 2, 3, 6, 7, 9}) {
    setPaper(ToQColor(background), style);
    setFont(font, style);
    setColor(ToQColor(text), style);
  }
  setColor(ToQColor(colours.comment), kStyleComment);
  setColor(ToQColor(colours.hash), kStyleHash);
  setColor(ToQColor(colours.string), kStyleString);
  setColor(ToQColor(colours.string), kStyleOpenString);
  setColor(QColor(127, 127, 127), kStyleOutput);
  // A copy takes the underline, so the other styles keep the plain font. The underline is what
  // tells an open string from a closed one, as both share a colour.
  QFont underlined = font;
  underlined.setUnderline(true);
  setFont(underlined, kStyleOpenString);
}

QString LexerQUOB::description(int style) const {
  switch (style) {
    case kStyleDefault: return "Default";
    case kStyleComment: return "Comment";
    case kStyleHash: return "Hash line";
    case kStyleString: return "String";
    case kStyleOpenString: return "Open string";
    case kStyleOutput: return "Output";
    // An empty description tells QScintilla that the style is not in use.
    default: return style == 0 ? "Plain" : QString();
  }
}

// QScintilla calls this with the byte range to restyle. The range is fetched, given one style per
// byte by LexRange, and handed back in runs.
void LexerQUOB::styleText(int start, int end) {
  QsciScintilla* widget = editor();
  if (widget == nullptr || end <= start) return;
  // SCI_GETTEXTRANGE also writes a closing NUL, so the buffer is one byte longer: 10 to 14 needs 5
  // bytes. The extra byte is dropped again before lexing.
  std::string text(static_cast<std::size_t>(end - start) + 1, '\0');
  widget->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, static_cast<long>(start), static_cast<long>(end),
                        text.data());
  text.pop_back();
  std::vector<unsigned char> styles(text.size(), kStyleDefault);
  const auto line_state = [widget](Position at) {
    const long line = widget->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(at));
    return static_cast<int>(widget->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line)));
  };
  LexRange(text, start, colouring_, line_state, styles.data());
  // Sets the place where styling begins; each setStyling call then continues where the previous
  // one ended.
  startStyling(start);
  std::size_t i = 0;
  while (i < styles.size()) {
    std::size_t j = i;
    while (j < styles.size() && styles[j] == styles[i]) ++j;
    // One call for each run of equal styles: 1 1 1 2 is sent as three of 1, then one of 2. The
    // runs together cover the whole range without gaps.
    setStyling(static_cast<int>(j - i), styles[i]);
    i = j;
  }
}

}  // namespace quob::editor

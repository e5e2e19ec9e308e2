// The program-language lexer's line styling and colours.
#include "app/editor/lexer_style.h"

#include <cstring>

namespace quob::editor {

void StyleLine(std::string_view line, bool colouring, int line_state, unsigned char* styles) {
  const std::size_t n = line.size();
  // Fills the whole piece first, so the early returns below leave no character without a style.
  std::memset(styles, kStyleDefault, n);
  if (!colouring) return;
  std::size_t i = 0;
  while (i < n && (line[i] == ' ' || (line[i] >= 9 && line[i] <= 13))) ++i;
  if (i == n) return;
  // Tested before the line state, so a comment or "#" line keeps its own style even among lines
  // written by a run.
  if (line[i] == '*' || line[i] == '#') {
    std::memset(styles, line[i] == '*' ? kStyleComment : kStyleHash, n);
    return;
  }
  if (line_state == 1) {
    std::memset(styles, kStyleOutput, n);
    return;
  }
  // Holds the quote character that opened the current string, or 0 outside one. Only the same
  // character closes it, so the apostrophe in "it's" is plain text. In x = 'ab' the string opens
  // at 4 and closes at 7, and 4 characters are styled.
  char quote = 0;
  std::size_t opened = 0;
  for (; i < n; ++i) {
    const char c = line[i];
    if (quote == 0) {
      if (c == '\'' || c == '"') {
        quote = c;
        opened = i;
      }
      continue;
    }
    if (c == quote) {
      std::memset(styles + opened, kStyleString, i - opened + 1);
      quote = 0;
    }
  }
  if (quote != 0) std::memset(styles + opened, kStyleOpenString, n - opened);
}

void LexRange(std::string_view text, Position start, bool colouring,
              const std::function<int(Position)>& line_state, unsigned char* styles) {
  std::size_t first = 0;
  // Styles the characters from first up to end and moves first there, so the pieces follow one
  // another without gap or overlap.
  auto piece = [&](std::size_t end) {
    const auto at = start + static_cast<Position>(first);
    // The state is asked for by document position, not by offset in text, and is not asked for at
    // all when colouring is off.
    StyleLine(text.substr(first, end - first), colouring, colouring ? line_state(at) : 0, styles + first);
    first = end;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A CR before LF does not end the line, which keeps the pair in one piece. A CR that is the
    // range's last character does end it, as the next character cannot be seen.
    const bool ends = c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    // A line of 2000 characters gives pieces of 1023 and 977. Each is styled afresh, so an open
    // quote does not carry over into the next piece.
    if (ends || i + 1 - first == kLexLineLength) piece(i + 1);
  }
  if (first < text.size()) piece(text.size());
}

LexerColours ColoursOnBackground(Rgb background) {
  // Shifts the colours by background brightness, with green weighing most. White gives x = 0 and a
  // comment colour of 0, 153, 0; black gives x = 102 and 102, 255, 102. For components from 0 to
  // 255 the results stay within 255.
  const double x = 102 - 0.05 * (2 * background.r + 5 * background.g + background.b);
  auto component = [](double v) { return static_cast<int>(v) & 0xFF; };
  LexerColours colours;
  colours.comment = {component(0.6 * 0 + x), component(0.6 * 255 + x), component(0.6 * 0 + x)};
  colours.hash = {component(x + 36), component(x + 12), component(x + 132)};
  colours.string = {component(0.6 * 255 + x), component(0.6 * 0 + x), component(0.6 * 0 + x)};
  return colours;
}

}  // namespace quob::editor

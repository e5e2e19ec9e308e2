// The styling of program text: comment lines, "#" lines, quoted strings, strings left open
// and the lines a run wrote, one line (or 1023-character piece of a line) at a time.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "app/editor/editor.h"

namespace quob::editor {

enum LexerStyle : unsigned char {
  kStyleDefault = 1,
  kStyleComment = 2,     //!< first non-blank "*"
  kStyleHash = 3,        //!< first non-blank "#"
  kStyleString = 6,      //!< a quoted string with its quotes
  kStyleOpenString = 7,  //!< a string not closed on its line (underlined)
  kStyleOutput = 9,      //!< a line with line state 1 (written by a run)
};

inline constexpr std::size_t kLexLineLength = 1023;  //!< longer lines are styled in pieces

//! The styles of one line's characters into styles (one a character); line_state is the
//! line state of the line holding the piece's start.
void StyleLine(std::string_view line, bool colouring, int line_state, unsigned char* styles);

//! Styles a range: cuts it into lines (ending at LF, at a CR not followed by LF, or after
//! 1023 characters) and styles each; line_state answers the state of the line holding a
//! position. styles gets one style per character of text.
void LexRange(std::string_view text, Position start, bool colouring,
              const std::function<int(Position)>& line_state, unsigned char* styles);

//! An RGB colour.
struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

//! The lexer's text colours on a window background.
struct LexerColours {
  Rgb comment;
  Rgb hash;
  Rgb string;
};
LexerColours ColoursOnBackground(Rgb background);

}  // namespace quob::editor

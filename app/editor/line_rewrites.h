// The line rewrites of the editing commands, on a block of whole lines: each rebuilt line
// ends with one LF (carriage returns dropped), a last line without a line end stays
// without one, and lines of any length are rebuilt whole.
#pragma once
#include <string>
#include <string_view>

namespace quob::editor {

std::string CommentLinesText(std::string_view text);    //!< "*" before every line
std::string UncommentLinesText(std::string_view text);  //!< one leading "*" off
//! INDENT blanks before every line (19 when INDENT is 20 or more).
std::string IndentLinesText(std::string_view text, int indent);
//! Up to INDENT leading blanks off, tabs without limit (a tab counts as INDENT blanks).
std::string UnindentLinesText(std::string_view text, int indent);
//! The lines refilled as one comment paragraph of the width; a word longer than the width
//! stays whole on a line of its own.
std::string FormatCommentsText(std::string_view text, int comment_width);
//! Lower case in Windows-1252.
char LowerCase1252(char c);

//! Whether a line heads a DO or DOFOR loop ("DO " or "DOFOR" after blanks, any case).
bool IsLoopHead(std::string_view line);
//! Whether a line ends a loop ("END" after blanks, not followed by "(").
bool IsLoopEnd(std::string_view line);

}  // namespace quob::editor

// The editing commands of program windows: each rewriting command is one undo step with
// its own label over the command's line range.
#pragma once
#include "app/editor/sci_text_document.h"

namespace quob::editor {

//! The line range of a command: with a selection from the start of its first line to the
//! start of the line after it (or its end when that is a line start); without one the
//! anchor's line without its line end.
struct LineRange {
  Position from = 0;
  Position to = 0;
};
LineRange CommandLineRange(const SciTextDocument& document);

void CommentLines(SciTextDocument& document);    //!< "Comment Lines"
void UncommentLines(SciTextDocument& document);  //!< "Uncomment Lines"
void IndentLines(SciTextDocument& document, int indent);    //!< "Indent Lines"; selects the result
void UnindentLines(SciTextDocument& document, int indent);  //!< "Unindent Lines"; selects the result
void FormatComments(SciTextDocument& document, int comment_width);  //!< "Format Comments"
void ConvertToLowerCase(SciTextDocument& document);  //!< "Convert Case"
//! "Prettify": re-indents the lines inside DO and DOFOR loops of the selection, INDENT
//! blanks a level; a loop without END indents nothing.
void Prettify(SciTextDocument& document, int indent);

}  // namespace quob::editor

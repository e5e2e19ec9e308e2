// "Add Note" and the removal of a note (command 10210) on the line of the selection start.
#pragma once
#include <string>
#include <string_view>

#include "app/editor/sci_text_document.h"

namespace quob::editor {

inline constexpr std::size_t kNoteLength = 4999;  //!< a note's text keeps this many characters

//! The text the note dialog opens with: the note of the selection start's line, or empty.
std::string NoteDialogText(const SciTextDocument& document);
//! After the dialog's OK: a text of nothing but blanks removes the line's note, any other
//! (cut to 4999 characters) becomes it; the window shows its notes from now on.
void ApplyNote(SciTextDocument& document, std::string_view text);
//! Command 10210: removes the note of the selection start's line.
void RemoveNote(SciTextDocument& document);

}  // namespace quob::editor

// The note commands of program windows.
#include "app/editor/note_command.h"

namespace quob::editor {

std::string NoteDialogText(const SciTextDocument& document) {
  const Position at = document.Editor().SelectionStart();
  return document.HasNote(at) ? document.GetNote(at) : std::string();
}

void ApplyNote(SciTextDocument& document, std::string_view text) {
  const Position at = document.Editor().SelectionStart();
  // The cut comes before the test for blanks, so 4999 blanks followed by a letter still remove the
  // note.
  const std::string note(text.substr(0, kNoteLength));
  // Only spaces count as blank here; a tab or a line end makes a note.
  if (note.find_first_not_of(' ') == std::string::npos) document.SetNote(at, nullptr);
  else document.SetNote(at, note.c_str());
  document.ShowNotes(true);
}

void RemoveNote(SciTextDocument& document) { document.SetNote(document.Editor().SelectionStart(), nullptr); }

}  // namespace quob::editor

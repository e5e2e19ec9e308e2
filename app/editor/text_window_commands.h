// The menu commands the program passes to the active text window: markers, go to a line,
// the line rewrites and the notes; Find, Find Next and Replace come through the window's
// own operations.
#pragma once
#include <string>

#include "app/editor/sci_text_document.h"
#include "framework/dialogs/edialog.h"

namespace quob::editor {

//! 10036 to 10039, 10041, 10042 and 10202 to 10210; false for any other command.
bool DoTextWindowCommand(SciTextDocument& document, int command);

//! "Add/Edit Note": one edit field of several lines.
class AddNoteDialogClass : public framework::dialogs::EDialog {
 public:
  explicit AddNoteDialogClass(std::string text);
  void OnInit() override;
  void OnAccept() override;
  std::string text;
};

//! Registers the description "AddNoteDialog".
void RegisterAddNoteDescription();
//! "Add Note" (10209): the dialog on the line's note; OK applies it.
void AddNote(SciTextDocument& document);

}  // namespace quob::editor

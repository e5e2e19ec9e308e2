/*
 * Maps menu command numbers to operations on a text window and runs the note dialog.
 * DoTextWindowCommand calls the document or a free function for each number; most cases need no
 * more than the document and a setting. The note command goes through AddNote, which registers the
 * dialog's layout, opens the dialog on the existing note and hands the edited text to ApplyNote
 * after OK.
 */
#include "app/editor/text_window_commands.h"

#include "app/editor/editing_commands.h"
#include "app/editor/editor_dialogs.h"
#include "app/editor/note_command.h"
#include "framework/dialogs/description_item.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "runtime/settings/settings_table.h"

namespace quob::editor {

namespace fd = framework::dialogs;

namespace {
constexpr const char* kAddNoteDialog = "AddNoteDialog";
constexpr int kNoteField = 4;
}  // namespace

bool DoTextWindowCommand(SciTextDocument& document, int command) {
  // Read anew for each command, so a changed setting takes effect at the next one.
  const int indent = runtime::Settings().indent;
  switch (command) {
    case 10036: document.SelectToTop(); break;
    case 10037: document.SelectToMarker(); break;
    case 10038: document.SetMarker(); break;
    case 10039: document.GotoMarker(); break;
    case 10041: RunGoToDialog(document, false); break;
    case 10042: RunGoToDialog(document, true); break;
    case 10202: ConvertToLowerCase(document); break;
    case 10203: FormatComments(document, runtime::Settings().comment_width); break;
    case 10204: CommentLines(document); break;
    case 10205: UncommentLines(document); break;
    case 10206: IndentLines(document, indent); break;
    case 10207: UnindentLines(document, indent); break;
    case 10208: Prettify(document, indent); break;
    case 10209: AddNote(document); break;
    case 10210: RemoveNote(document); break;
    // False tells the caller the command is not handled here; true means only that it was
    // recognized, not that the text changed.
    default: return false;
  }
  return true;
}

AddNoteDialogClass::AddNoteDialogClass(std::string initial) : EDialog(kAddNoteDialog, 4), text(std::move(initial)) {}

void AddNoteDialogClass::OnInit() {
  SetItemText(kNoteField, text);
  SetItemFocus(kNoteField);
}

// Copies the field back into text, which AddNote reads once the dialog has closed.
void AddNoteDialogClass::OnAccept() { text = GetItemString(kNoteField, kNoteLength); }

void RegisterAddNoteDescription() {
  fd::DialogTemplate layout;
  layout.title = "Add/Edit Note";
  layout.width = 220;
  layout.height = 170;
  layout.items = {
      fd::DescriptionItem(fd::kPushButton, 1, fd::kStyleTabStop, 10, 140, 50, 14, "OK"),
      fd::DescriptionItem(fd::kPushButton, 2, fd::kStyleTabStop, 80, 140, 50, 14, "Cancel"),
      fd::DescriptionItem(fd::kStaticText, 1003, 0, 10, 10, 60, 8, "Note"),
      fd::DescriptionItem(fd::kEditBox, 1004,
                          fd::kStyleTabStop | fd::kStyleBorder | fd::kStyleVScroll | fd::kStyleMultiLine, 10, 20,
                          200, 100, ""),
  };
  // The name must be the one the dialog's constructor passes to EDialog, since it links the dialog
  // to this layout.
  fd::RegisterDialogTemplate(kAddNoteDialog, layout);
}

void AddNote(SciTextDocument& document) {
  // The layout has to be registered before the dialog runs.
  RegisterAddNoteDescription();
  AddNoteDialogClass dialog(NoteDialogText(document));
  // 1 is also the OK button's number in the layout; any other result leaves the note as it was.
  if (dialog.RunModal() == 1) ApplyNote(document, dialog.text);
}

}  // namespace quob::editor

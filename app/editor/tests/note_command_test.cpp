// Notes on program lines through the note commands.
#include <gtest/gtest.h>

#include "app/editor/note_command.h"
#include "app/editor/tests/editor_test_support.h"

namespace quob::editor {
namespace {

using testing::MemoryWindow;

TEST(NoteCommand, AddEditRemove) {
  MemoryWindow w;
  w.editor->SetText("one\ntwo\nthree\n");
  w.document.SetModified(false);
  w.editor->SetSelection(5, 10);  // over two lines: the note goes to the first
  EXPECT_EQ(NoteDialogText(w.document), "");
  ApplyNote(w.document, "check\nthis");
  EXPECT_EQ(w.editor->AnnotationText(1), "check\nthis");
  EXPECT_EQ(w.editor->AnnotationVisible(), 2);
  EXPECT_EQ(NoteDialogText(w.document), "check\nthis");
  ApplyNote(w.document, NoteDialogText(w.document));  // OK unchanged keeps it
  EXPECT_EQ(w.editor->AnnotationText(1), "check\nthis");
  ApplyNote(w.document, "\n\n");  // line breaks only are a note
  EXPECT_TRUE(w.document.HasNote(5));
  ApplyNote(w.document, "   ");  // blanks only remove it
  EXPECT_FALSE(w.document.HasNote(5));
  ApplyNote(w.document, std::string(6000, 'n'));
  EXPECT_EQ(w.editor->AnnotationText(1).size(), kNoteLength);
  w.editor->SetSelection(0, 0);
  RemoveNote(w.document);  // a line without a note: nothing changes
  EXPECT_TRUE(w.document.HasNote(5));
  w.editor->SetSelection(4, 4);
  RemoveNote(w.document);
  EXPECT_FALSE(w.document.HasNote(5));
  EXPECT_FALSE(w.document.IsModified());
  EXPECT_FALSE(w.document.CanUndo());
}

}  // namespace
}  // namespace quob::editor

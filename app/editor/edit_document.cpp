// The file operations and edits of text windows.
#include "app/editor/edit_document.h"

#include <cstdio>

#include "app/editor/editor_prompts.h"
#include "runtime/file_utils.h"

namespace quob::editor {

int& EditDocument::NameCounter() {
  static int counter = 0;
  return counter;
}

void EditDocument::BeginEdit(const char* label) {
  if (label != nullptr) BeginUndoAction(label);
  edit_start_.anchor = Editor().Anchor();
  edit_start_.start = edit_start_.anchor;
  edit_open_ = true;
}

void EditDocument::EndEdit(const char* label) {
  edit_end_ = {edit_start_.anchor, Editor().Anchor()};
  if (label != nullptr) CloseUndoAction();
  edit_open_ = false;
}

void EditDocument::SetFileName(const std::string& path) {
  char shortened[runtime::kPathBufferSize];
  SetTitle(runtime::CompactPath(70, path.c_str(), shortened));
  file_name = path;
  menus_dirty = true;
}

void EditDocument::SetModified(bool modified) {
  if (modified) return;  // the component tracks changes itself
  Editor().SetSavePoint();
  EUndo::Clear();
}

bool EditDocument::AssignNewName() {
  char name[512];
  std::snprintf(name, sizeof name, NamePattern(), NameCounter()++);
  untitled = true;
  SetFileName(name);
  InitializeDocument();
  return true;
}

void EditDocument::LoadFile(std::FILE* stream, const std::string& path) {
  SetFileName(path);
  untitled = false;
  InsertFileAtSelection(stream);
  InitializeDocument();
  UpdateStatus(false);
  SetModified(false);
}

InsertedRange EditDocument::InsertFileAtSelection(std::FILE* stream) {
  return InsertFile(stream, Editor(), Editor().SelectionEnd());
}

bool EditDocument::OpenFromChooser() {
  EditorPrompts& prompts = CurrentEditorPrompts();
  const ChosenFile chosen = prompts.ChooseFile("Open Text File", false, FileTypes());
  if (chosen.status <= 0) return false;
  std::FILE* stream = std::fopen(chosen.path.c_str(), "rb");
  if (stream == nullptr) {
    prompts.Alert("Unable to open file " + chosen.path);
    return false;
  }
  LoadFile(stream, chosen.path);
  std::fclose(stream);
  prompts.AddRecentFile(chosen.path, kTextFileType);
  SetModified(false);
  SetReadOnly(chosen.status == 1);
  untitled = false;
  return true;
}

bool EditDocument::Save() {
  if (untitled) return SaveAsChosen();
  EditorPrompts& prompts = CurrentEditorPrompts();
  if (IsReadOnly()) {
    prompts.Alert("File is Read Only");
    return false;
  }
  if (!SaveRangeToFile(file_name, Editor(), 0, Editor().Length())) {
    prompts.Alert("Cannot Save");
    return false;
  }
  SetModified(false);
  return true;
}

bool EditDocument::SaveAsChosen() {
  EditorPrompts& prompts = CurrentEditorPrompts();
  // The window's own file name is offered (an untitled window's name too).
  const std::size_t slash = file_name.find_last_of('/');
  const std::string offered = slash == std::string::npos ? file_name : file_name.substr(slash + 1);
  const ChosenFile chosen = prompts.ChooseFile("Save As", true, FileTypes(), offered);
  if (chosen.status <= 0) return false;
  IEditor& editor = Editor();
  const bool selection_only =
      editor.SelectionStart() < editor.SelectionEnd() && prompts.AskYesNo("Selected Text Only?");
  const Position from = selection_only ? editor.SelectionStart() : 0;
  const Position to = selection_only ? editor.SelectionEnd() : editor.Length();
  if (!SaveRangeToFile(chosen.path, editor, from, to)) {
    prompts.Alert("Cannot Save");
    return false;
  }
  if (!selection_only && RenamesAfterSaveAs()) {
    SetFileName(chosen.path);
    prompts.AddRecentFile(chosen.path, kTextFileType);
    SetModified(false);
    untitled = false;
  }
  SetReadOnly(false);
  return true;
}

bool EditDocument::MergeChosen() {
  EditorPrompts& prompts = CurrentEditorPrompts();
  const ChosenFile chosen = prompts.ChooseFile("File to Merge", false, FileTypes());
  if (chosen.status <= 0) return false;
  std::FILE* stream = std::fopen(chosen.path.c_str(), "rb");
  if (stream == nullptr) {
    prompts.Alert("Unable to open file " + chosen.path);
    return false;
  }
  BeginUpdate();
  BeginUndoAction("File Merge");
  InsertFileAtSelection(stream);
  CloseUndoAction();
  std::fclose(stream);
  UpdateStatus(false);
  EndUpdate();
  return true;
}

void EditDocument::Properties() {
  const std::string& path = file_name;
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  CurrentEditorPrompts().ShowProperties(name, "Edit File", path);
}

}  // namespace quob::editor

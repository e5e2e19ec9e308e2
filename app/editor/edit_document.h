// The lowest text window class: an undoable document that knows files (new untitled
// names, open, save, save as with a selection, merge, properties) and the edit that
// remembers where a run's output or a command's rewrite began and ended.
#pragma once
#include <string>
#include <vector>

#include "app/editor/editor.h"
#include "app/editor/text_file_io.h"
#include "framework/undo/undo_document.h"

namespace quob::editor {

inline constexpr int kTextFileType = 2;  //!< file-type code (and recent-files code) of text files

//! Two positions of an edit.
struct EditMark {
  Position start = 0;
  Position anchor = 0;
};

//! A text window's files and edits; the text operations come from the derived classes.
class EditDocument : public framework::undo::EUndoDocument {
 public:
  virtual IEditor& Editor() = 0;
  const IEditor& Editor() const { return const_cast<EditDocument*>(this)->Editor(); }

  // Hooks of the derived windows.
  virtual std::vector<int> FileTypes() const { return {kTextFileType}; }
  virtual bool AsksToSaveOnClose() const { return true; }
  virtual const char* NamePattern() const { return "NONAME%02d.TXT"; }
  //! The framework's name pattern of a new untitled window is the text window's own.
  const char* UntitledPattern() const override { return NamePattern(); }
  virtual bool RenamesAfterSaveAs() const { return true; }  //!< false: scratch windows
  virtual void InitializeDocument() {}                       //!< after a name or a file
  virtual void BeginUpdate() {}                              //!< around every write into the text
  virtual void EndUpdate() {}
  virtual void UpdateStatus(bool /*scroll*/) {}

  //! Opens an undo step with the label (both the window's and the component's).
  virtual void BeginUndoAction(const std::string& label) = 0;
  virtual void CloseUndoAction() = 0;  //!< closes the open step
  virtual void EndUndoAction() = 0;    //!< closes the open step and drops it from the labels

  void BeginEdit(const char* label);  //!< null: no undo step
  void EndEdit(const char* label);
  bool EditOpen() const { return edit_open_; }
  EditMark EditStartMark() const { return edit_start_; }
  EditMark EditEndMark() const { return edit_end_; }

  // Files.
  bool AssignNewName();
  bool OpenFromChooser();  //!< command 10002: "Open Text File"
  using framework::EDocument::LoadFile;
  //! Loads the whole file at path (already opened as stream) as the window's text.
  void LoadFile(std::FILE* stream, const std::string& path);
  InsertedRange InsertFileAtSelection(std::FILE* stream);
  bool Save() override;    //!< command 10006
  bool SaveAs() override { return SaveAsChosen(); }
  bool SaveAsChosen();     //!< command 10007; true when saved
  bool Merge() override { return MergeChosen(); }
  bool MergeChosen();      //!< command 10009; true when merged
  void Properties() override;  //!< command 10016
  //! Closing asks "Save Changes Before Close?" when the text is modified and the window's
  //! kind asks to save on close.
  bool CloseRequest() override { return CloseWithPrompt(IsModified() && AsksToSaveOnClose()); }

  void SetFileName(const std::string& path);
  const std::string& FileName() const { return file_name; }
  bool Untitled() const { return untitled; }
  bool IsModified() const override { return Editor().IsModified(); }
  void SetModified(bool modified) override;
  bool IsReadOnly() const override { return Editor().IsReadOnly(); }
  void SetReadOnly(bool read_only) override { Editor().SetReadOnly(read_only); }

  //! The process-wide counter of untitled names (tests reset it).
  static int& NameCounter();

 protected:
  bool edit_open_ = false;

 private:
  EditMark edit_start_;
  EditMark edit_end_;
};

}  // namespace quob::editor

// The text operations of every text window over its editing component: undo steps that
// follow the component's undo groups (one "Typing" step for a run of typing), brace
// highlighting, the status text, lines, notes, and the buffered output path of a run.
#pragma once
#include <cstdint>
#include <string>

#include "app/editor/edit_document.h"

namespace quob::editor {

inline constexpr std::size_t kOutputBufferSize = 5000;  //!< output held before a hand-over
inline constexpr std::int64_t kFlushSeconds = 3;        //!< older output is handed over at once
//! The one record a text step holds; its byte says whether the component's group of the
//! step holds a change (an empty group must not undo the group before it).
inline constexpr std::uint32_t kEditorUndoRecord = 12;
inline constexpr int kMarkerNumber = 1;                 //!< the marker of the marker commands

//! What the editing component tells its window.
enum class EditorNotification {
  kSelectionChanged,  //!< SCN_UPDATEUI with the selection bit
  kModified,          //!< SCN_MODIFIED with the insert or delete bits
};

//! A text window without its component's set-up.
class SciTextDocument : public EditDocument {
 public:
  // Undo steps, each one undo group of the component.
  void BeginUndoAction(const std::string& label) override;
  void CloseUndoAction() override;
  void EndUndoAction() override;
  void BeginStep(const std::string& description) override { BeginUndoAction(description); }
  bool EndStep() override;
  void CancelStep() override;
  void AddRecord(std::uint32_t type, const void* data, std::uint32_t length) override;
  bool UndoRecord(std::uint32_t type, const void* data, std::uint32_t length) override;
  bool RedoRecord(std::uint32_t type, const void* data, std::uint32_t length) override;
  void Undo() override;  //!< command 10021: closes a typing step first
  void Redo() override;
  //! Unmodified (a save, a load) forgets the steps: an open typing step is closed first, so
  //! that the component's undo group and the steps stay paired.
  void SetModified(bool modified) override;
  bool TypingGroupOpen() const { return typing_open_; }
  void ForgetTypingGroup() { typing_open_ = false; }

  //! A key reaches the window before the component: a typing key opens the "Typing" step.
  //! Answers whether the key was consumed.
  bool OnKey(int code, bool key_down);
  virtual bool OnEditorKey(int, bool) { return false; }
  void OnEditorNotify(EditorNotification notification);

  // Commands of the Edit menu.
  void Cut() override;
  void Copy() override;
  void Delete() override;
  void Paste() override;
  void SelectAll() override;
  bool CanPaste() const override { return Editor().CanPaste(); }
  bool CanCut() const override { return HasSelection(); }
  bool CanCopy() const override { return HasSelection(); }
  bool CanDelete() const override { return HasSelection(); }
  //! The text window's own menu items: file and search commands on, Cut, Copy and Delete
  //! with a selection, Paste with text to paste, Find Next after a search that found its
  //! text; Copy Special, Export, Change Layout and the view commands 10062 to 10068 grey.
  void UpdateOwnMenus() override;
  void Find() override;      //!< 10031: the search dialog, then the search
  void FindNext() override;  //!< 10032: no dialog, no message when nothing is found
  void Replace() override;   //!< 10033: the replace dialog, then the replacements
  //! A tool bar button: the window's own codes first, then 1 Open, 2 Save, 3 Print, 4 Cut,
  //! 5 Copy, 6 Paste, 7 Find, 8 Select All.
  bool DoAction(int code) override;
  virtual bool DoWindowToolCommand(int) { return false; }
  //! The text window commands of the menus (markers, go to, rewrites, notes).
  bool OtherCommand(int command) override;

  // Text operations.
  bool HasSelection() const override { return Editor().SelectionStart() < Editor().SelectionEnd(); }
  Position TextLength() const { return Editor().Length(); }
  void Select(Position from, Position to) { Editor().SetSelection(from, to); }
  void SetCaret(Position position) { Editor().SetSelection(position, position); }
  std::string GetSelectedText() const;
  Position LineStart(Position position) const;
  Position LineLength(Position position) const;
  Position NextLineStart(Position position) const;
  Position ColumnOf(Position position) const { return position - LineStart(position); }
  //! The line holding the position (from the position itself with from_position) into out,
  //! at most max characters when max is not 0, without its line end and trailing blanks,
  //! tabs, 0xA0 and 0xFE; answers the next line's start. out keeps its capacity.
  Position GetLineText(Position position, std::string& out, std::size_t max, bool from_position) const;
  void ReplaceSelection(std::string_view text) { Editor().ReplaceSelection(text); }
  void WriteText(std::string_view text);
  void MoveToNextLine(Position position, bool stay);
  void GoToEnd() { SetCaret(TextLength()); }
  void SelectToTop() { Select(0, Editor().SelectionEnd()); }

  // The status text "Line %ld:Col %ld %s".
  void UpdateStatus(bool scroll) override;
  const std::string& StatusText() const { return status_text_; }
  virtual void StatusChanged() {}  //!< the frame shows the text when the window is active
  void HighlightBraces();

  // The output path of a run (interpreter thread; each hand-over waits on the
  // user-interface thread).
  void AppendOutput(std::string_view text);
  void FlushOutput(bool run_end);
  virtual bool IsOutputBuffered() const { return false; }
  virtual void MarkOutputLines(Position, Position) {}
  virtual std::int64_t NowSeconds() const;
  bool OutputWritten() const { return output_written_; }
  //! Clears the output fields at the start of a run (user-interface thread).
  void ResetOutput();

  // Notes on lines.
  void SetNote(Position position, const char* text);  //!< null removes the note
  std::string GetNote(Position position) const;
  bool HasNote(Position position) const;
  void ShowNotes(bool show) { Editor().AnnotationSetVisible(show ? 2 : 0); }
  void ClearNotes() { Editor().AnnotationClearAll(); }

  // The marker.
  void SetMarker();
  void GotoMarker();
  void SelectToMarker();
  bool HasMarker() const;  //!< a line carries the marker

  bool last_search_found = false;  //!< enables "Find Next"

 private:
  void HandOver(std::string_view text);

  bool typing_open_ = false;
  std::uint64_t step_changes_ = 0;  //!< the component's change count when the step opened
  bool output_pending_ = false;
  bool output_written_ = false;
  std::int64_t last_flush_time_ = 0;
  char output_buffer_[kOutputBufferSize + 1] = {};
  std::size_t buffer_length_ = 0;
  std::string status_text_;
};

}  // namespace quob::editor

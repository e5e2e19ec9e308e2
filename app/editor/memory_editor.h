// The editing component held in memory, for headless windows and tests: the text, the
// selection, an undo history of whole-text steps grouped as the component groups them,
// the save point, line states, markers and annotations.
#pragma once
#include <map>
#include <regex>
#include <vector>

#include "app/editor/editor.h"

namespace quob::editor {

//! An IEditor without a display. Lines end at LF, CR LF or CR, as in the component.
class MemoryEditor final : public IEditor {
 public:
  std::string GetText() const override { return text_; }
  void SetText(std::string_view bytes) override;
  Position Length() const override { return static_cast<Position>(text_.size()); }
  std::string GetTextRange(Position from, Position to) const override;
  char CharAt(Position position) const override;
  void InsertText(Position position, std::string_view bytes) override;
  void AppendText(std::string_view bytes) override;
  void AddText(std::string_view bytes) override;
  void DeleteRange(Position position, Position length) override;
  void ReplaceSelection(std::string_view bytes) override;
  void Clear() override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  bool CanPaste() const override;

  Position SelectionStart() const override { return std::min(anchor_, caret_); }
  Position SelectionEnd() const override { return std::max(anchor_, caret_); }
  Position Anchor() const override { return anchor_; }
  Position Caret() const override { return caret_; }
  void SetSelection(Position anchor, Position caret) override;

  Position LineFromPosition(Position position) const override;
  Position PositionFromLine(Position line) const override;
  Position LineEndPosition(Position line) const override;
  Position LineCount() const override { return static_cast<Position>(LineStarts().size()); }
  std::string GetLine(Position line) const override;
  int LineState(Position line) const override;
  void SetLineState(Position line, int state) override { line_states_[line] = state; }

  void BeginUndoAction() override { ++group_depth_; }
  void EndUndoAction() override;
  void Undo() override;
  void Redo() override;
  bool CanUndo() const override { return !undo_.empty(); }
  void EmptyUndoBuffer() override;
  void SetSavePoint() override { save_point_ = state_id_; }
  bool IsModified() const override { return state_id_ != save_point_; }
  std::uint64_t ChangeCount() const override { return changes_; }
  bool IsReadOnly() const override { return read_only_; }
  void SetReadOnly(bool read_only) override { read_only_ = read_only; }

  FoundRange FindText(int flags, Position from, Position to, std::string_view text) override;
  void TargetFromSelection() override;
  Position ReplaceTarget(std::string_view bytes, bool regexp) override;

  Position BraceMatch(Position position) const override;
  void BraceHighlight(Position a, Position b) override;
  void BraceBadLight(Position position) override;
  Position brace_light_a() const { return brace_a_; }  //!< -1 when none is lit
  Position brace_light_b() const { return brace_b_; }
  Position brace_bad() const { return brace_bad_; }    //!< -1 when none is lit

  void MarkerAdd(Position line, int marker) override { markers_[line] |= 1 << marker; }
  void MarkerDeleteAll(int marker) override;
  Position MarkerNext(Position line, int mask) const override;
  Position MarkerPrevious(Position line, int mask) const override;

  void AnnotationSetText(Position line, const char* text) override;
  std::string AnnotationText(Position line) const override;
  int AnnotationLines(Position line) const override;
  void AnnotationSetVisible(int mode) override { annotation_visible_ = mode; }
  int AnnotationVisible() const override { return annotation_visible_; }
  void AnnotationClearAll() override { annotations_.clear(); }

  void Colourise(Position, Position) override {}
  void MoveCaretInsideView() override {}

  int UndoGroupCount() const { return static_cast<int>(undo_.size()); }  //!< steps Undo can reverse

 private:
  struct Snapshot {
    std::string text;
    Position anchor = 0;
    Position caret = 0;
    long id = 0;
  };
  std::vector<Position> LineStarts() const;
  Position Clamp(Position position) const;
  //! Before every change: a new undo step unless a group already has one.
  bool BeforeChange();
  FoundRange FindRegex(int flags, Position from, Position to, std::string_view text);
  FoundRange FindPlain(int flags, Position from, Position to, std::string_view text) const;

  std::string text_;
  Position anchor_ = 0;
  Position caret_ = 0;
  bool read_only_ = false;
  int group_depth_ = 0;
  bool group_recorded_ = false;  //!< the open group already has its undo step
  std::vector<Snapshot> undo_;
  std::vector<Snapshot> redo_;
  std::uint64_t changes_ = 0;
  long state_id_ = 0;
  long next_id_ = 1;
  long save_point_ = 0;
  Position target_start_ = 0;
  Position target_end_ = 0;
  std::vector<std::string> groups_;  //!< tagged texts of the last regular search
  Position brace_a_ = -1;
  Position brace_b_ = -1;
  Position brace_bad_ = -1;
  std::map<Position, int> line_states_;
  std::map<Position, int> markers_;
  std::map<Position, std::string> annotations_;
  int annotation_visible_ = 0;
};

//! The component's regular expression (without kFindPosix, \( \) group and ( ) are plain)
//! as a std::regex pattern.
std::string ToEcmaPattern(std::string_view pattern, bool posix);
//! The replacement text of a regular replace: \0 to \9 the tagged texts, \\ a backslash.
std::string ExpandReplacement(std::string_view replacement, const std::vector<std::string>& groups);

}  // namespace quob::editor

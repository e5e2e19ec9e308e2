// The editing component over a QScintilla widget: every operation is one or two of the
// component's messages, with text passed as bytes (the widget runs with UTF-8 off).
#pragma once
#include "app/editor/editor.h"

// Turns the calls of the general editor interface into messages to one widget, which holds the
// text, selection, line states, markers and undo history. The object itself keeps just a reference
// to the widget and a count of edits. Positions are byte offsets and lines count from 0. Searching
// and replacing share the component's target: FindText or TargetFromSelection sets it, and
// ReplaceTarget replaces what it covers, so these calls must follow one another. ReplaceSelection
// also moves the target, while InsertText restores it.
class QsciScintillaBase;

namespace quob::editor {

//! An IEditor over a widget it does not own.
class QsciEditor : public IEditor {
 public:
  // The widget must outlive every call made through this object, and the constructor already
  // changes it by clearing its undo and redo keys.
  explicit QsciEditor(QsciScintillaBase& widget);
  QsciScintillaBase& Widget() const { return widget_; }

  std::string GetText() const override;
  void SetText(std::string_view bytes) override;
  Position Length() const override;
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

  Position SelectionStart() const override;
  Position SelectionEnd() const override;
  Position Anchor() const override;
  Position Caret() const override;
  void SetSelection(Position anchor, Position caret) override;

  Position LineFromPosition(Position position) const override;
  Position PositionFromLine(Position line) const override;
  Position LineEndPosition(Position line) const override;
  Position LineCount() const override;
  std::string GetLine(Position line) const override;
  int LineState(Position line) const override;
  void SetLineState(Position line, int state) override;

  void BeginUndoAction() override;
  void EndUndoAction() override;
  void Undo() override;
  void Redo() override;
  bool CanUndo() const override;
  void EmptyUndoBuffer() override;
  void SetSavePoint() override;
  bool IsModified() const override;
  // Rises with each insertion or deletion, undo and redo included, and never goes back. Equal
  // counts therefore mean that the text was not edited in between, whereas IsModified turns false
  // again when undo returns to the save point.
  std::uint64_t ChangeCount() const override { return changes_; }
  bool IsReadOnly() const override;
  void SetReadOnly(bool read_only) override;

  FoundRange FindText(int flags, Position from, Position to, std::string_view text) override;
  void TargetFromSelection() override;
  Position ReplaceTarget(std::string_view bytes, bool regexp) override;

  Position BraceMatch(Position position) const override;
  void BraceHighlight(Position a, Position b) override;
  void BraceBadLight(Position position) override;

  void MarkerAdd(Position line, int marker) override;
  void MarkerDeleteAll(int marker) override;
  Position MarkerNext(Position line, int mask) const override;
  Position MarkerPrevious(Position line, int mask) const override;

  void AnnotationSetText(Position line, const char* text) override;
  std::string AnnotationText(Position line) const override;
  int AnnotationLines(Position line) const override;
  void AnnotationSetVisible(int mode) override;
  int AnnotationVisible() const override;
  void AnnotationClearAll() override;

  void Colourise(Position from, Position to) override;
  void MoveCaretInsideView() override;
  void* Document() const override;
  bool UseDocumentOf(const IEditor& other) override;

 private:
  // For messages with plain numbers; SendText is for those that carry bytes.
  long Send(unsigned int message, unsigned long w = 0, long l = 0) const;
  long SendText(unsigned int message, unsigned long w, const char* text) const;

  QsciScintillaBase& widget_;
  // Raised only by the modification handler connected in the constructor.
  std::uint64_t changes_ = 0;
};

}  // namespace quob::editor

// Text window operations over the editing component.
#include "app/editor/sci_text_document.h"

#include <cstdio>
#include <ctime>
#include <string_view>

#include "app/editor/search_dialogs.h"
#include "app/editor/text_window_commands.h"
#include "framework/application.h"
#include "framework/ui_request.h"

namespace quob::editor {

namespace {

//! Runs the work on the user-interface thread and waits for it.
void RunOnUiThread(const std::function<void()>& work) {
  // Without an application there is no other thread to hand to, so the work runs on the caller's
  // thread.
  if (framework::EApplication::Current() == nullptr) {
    work();
    return;
  }
  // Blocking is what lets callers capture views and references to their own data: the work is done
  // before they go on.
  framework::SendUiRequest({work, framework::UiRequestMode::kBlocking});
}

bool IsBrace(char c) { return c != 0 && std::string_view("()[]{}").find(c) != std::string_view::npos; }

}  // namespace

void SciTextDocument::BeginUndoAction(const std::string& label) {
  // An open "Typing" step is closed first, so that steps do not nest. The flag is cleared before
  // the close, so nothing called from there sees the step as still open.
  if (typing_open_) {
    typing_open_ = false;
    CloseUndoAction();
  }
  Editor().BeginUndoAction();
  EUndo::BeginStep(label);
  // Taken once the group is open; EndStep compares against it to learn whether the step changed
  // the text.
  step_changes_ = Editor().ChangeCount();
}

// Keeps the step, whereas EndUndoAction below drops it.
void SciTextDocument::CloseUndoAction() { EndStep(); }

void SciTextDocument::EndUndoAction() { CancelStep(); }

bool SciTextDocument::EndStep() {
  Editor().EndUndoAction();
  // With a count of 40 at the start, 43 now gives 1 and 40 gives 0.
  const unsigned char changed = Editor().ChangeCount() != step_changes_ ? 1 : 0;
  EUndo::AddRecord(kEditorUndoRecord, &changed, 1);
  return EUndo::EndStep();
}

void SciTextDocument::CancelStep() {
  Editor().EndUndoAction();
  EUndo::CancelStep();
}

void SciTextDocument::AddRecord(std::uint32_t type, const void* data, std::uint32_t length) {
  // Records of other types are dropped: the component keeps the text changes itself, so the step
  // needs only this one record.
  if (type == kEditorUndoRecord) EUndo::AddRecord(type, data, length);
}

namespace {

bool GroupChanged(const void* data, std::uint32_t length) {
  // A record without data counts as a change, and the length test comes first so that the pointer
  // is not read then.
  return length == 0 || *static_cast<const unsigned char*>(data) != 0;
}

}  // namespace

bool SciTextDocument::UndoRecord(std::uint32_t type, const void* data, std::uint32_t length) {
  if (type != kEditorUndoRecord) return false;
  typing_open_ = false;
  // Undoes one component group for one step, which holds only while each step opened exactly one
  // group.
  if (GroupChanged(data, length)) Editor().Undo();
  return true;
}

bool SciTextDocument::RedoRecord(std::uint32_t type, const void* data, std::uint32_t length) {
  if (type != kEditorUndoRecord) return false;
  typing_open_ = false;
  if (GroupChanged(data, length)) Editor().Redo();
  return true;
}

void SciTextDocument::Undo() {
  // The typing still under way becomes a finished step here, so it is the one that gets undone.
  if (typing_open_) {
    typing_open_ = false;
    CloseUndoAction();
  }
  EUndo::Undo();
  UpdateStatus(false);
}

void SciTextDocument::Redo() {
  if (typing_open_) {
    typing_open_ = false;
    CloseUndoAction();
  }
  EUndo::Redo();
  UpdateStatus(false);
}

void SciTextDocument::SetModified(bool modified) {
  if (!modified && typing_open_) {
    typing_open_ = false;
    CloseUndoAction();
  }
  EditDocument::SetModified(modified);
}

bool SciTextDocument::OnKey(int code, bool key_down) {
  // A key the window consumes itself opens no step.
  if (OnEditorKey(code, key_down)) return true;
  // With key_down true only codes 8, 13 and 46 count as typing. With it false any code but 13
  // does, since 13 was already counted on the way down.
  const bool typing = key_down ? (code == 8 || code == 13 || code == 46) : code != 13;
  if (!typing_open_ && typing && !IsReadOnly()) {
    BeginUndoAction("Typing");
    // Set after BeginUndoAction, which would otherwise take the flag for an open step and close
    // one that never began.
    typing_open_ = true;
  }
  return false;
}

void SciTextDocument::OnEditorNotify(EditorNotification notification) {
  HighlightBraces();
  // Selecting text ends a run of typing; moving the caret without a selection does not.
  if (notification == EditorNotification::kSelectionChanged && HasSelection() && typing_open_) {
    typing_open_ = false;
    CloseUndoAction();
  }
  UpdateStatus(false);
}

void SciTextDocument::HighlightBraces() {
  IEditor& editor = Editor();
  const Position caret = editor.Caret();
  // Looks only at the character just after the caret, and only without a selection.
  if (!HasSelection() && IsBrace(editor.CharAt(caret))) {
    const Position match = editor.BraceMatch(caret);
    if (match < 0) editor.BraceBadLight(caret);
    else editor.BraceHighlight(caret, match);
    return;
  }
  // Position -1 clears any earlier highlight.
  editor.BraceBadLight(-1);
}

void SciTextDocument::UpdateStatus(bool scroll) {
  const IEditor& editor = Editor();
  const Position start = editor.SelectionStart();
  const Position line = editor.LineFromPosition(start);
  char text[256];
  std::snprintf(text, sizeof text, "Line %ld:Col %ld %s", static_cast<long>(line + 1),
                static_cast<long>(start - editor.PositionFromLine(line) + 1), editor.IsModified() ? "Modified" : "");
  status_text_ = text;
  if (scroll) Editor().MoveCaretInsideView();
  SetStatusText(status_text_);  // the frame's status bar shows it while the window is active
  StatusChanged();
}

void SciTextDocument::Cut() {
  // Cut shares its label with Delete. With nothing selected the step still opens and closes, and
  // its record then says that nothing changed.
  BeginUndoAction("Delete");
  Editor().Cut();
  CloseUndoAction();
}

void SciTextDocument::Delete() {
  BeginUndoAction("Delete");
  Editor().Clear();
  CloseUndoAction();
}

void SciTextDocument::Paste() {
  BeginUndoAction("Paste");
  Editor().Paste();
  CloseUndoAction();
}

void SciTextDocument::Copy() {
  Editor().Copy();
  menus_dirty = true;
}

void SciTextDocument::SelectAll() {
  Select(0, TextLength());
  menus_dirty = true;
}

std::string SciTextDocument::GetSelectedText() const {
  return Editor().GetTextRange(Editor().SelectionStart(), Editor().SelectionEnd());
}

Position SciTextDocument::LineStart(Position position) const {
  const Position start = Editor().PositionFromLine(Editor().LineFromPosition(position));
  // A line the component does not know answers a negative position, turned here into one past the
  // end, so that a caller can stop by comparing with the text length.
  return start < 0 ? TextLength() + 1 : start;
}

Position SciTextDocument::LineLength(Position position) const {
  const Position line = Editor().LineFromPosition(position);
  return Editor().LineEndPosition(line) - Editor().PositionFromLine(line);
}

Position SciTextDocument::NextLineStart(Position position) const {
  const Position next = Editor().PositionFromLine(Editor().LineFromPosition(position) + 1);
  // In a text of 5 characters a missing next line answers 6.
  return next < 0 ? TextLength() + 1 : next;
}

Position SciTextDocument::GetLineText(Position position, std::string& out, std::size_t max,
                                      bool from_position) const {
  const IEditor& editor = Editor();
  const Position line = editor.LineFromPosition(position);
  const Position line_start = editor.PositionFromLine(line);
  const Position from = from_position ? position : line_start;
  out = editor.GetTextRange(from, editor.LineEndPosition(line));
  // The cut comes before the trimming, so the result can be shorter than max: "ab   cd" with max 4
  // becomes "ab" and two blanks, then "ab".
  if (max != 0 && out.size() > max) out.resize(max);
  // 0xFE is the letter thorn, not padding: it stays.
  while (!out.empty() && (out.back() == ' ' || out.back() == '\t' || out.back() == '\xA0')) out.pop_back();
  return NextLineStart(position);
}

void SciTextDocument::WriteText(std::string_view text) {
  // Opens no undo step of its own; a caller that wants the change undoable as one step opens it
  // around this call.
  BeginUpdate();
  ReplaceSelection(text);
  EndUpdate();
}

void SciTextDocument::MoveToNextLine(Position position, bool stay) {
  IEditor& editor = Editor();
  const Position line = editor.LineFromPosition(position);
  // With stay, a position already at a line's start keeps its line; from anywhere else the caret
  // goes to the line below.
  const Position target = stay && position == editor.PositionFromLine(line) ? line : line + 1;
  if (target < editor.LineCount()) {
    SetCaret(editor.PositionFromLine(target));
    return;
  }
  // Appending needs an undo step, but if one is already open the new line joins it, because
  // opening another here would split it. In a text of 3 lines, moving on from the last gives
  // target 3, which is not below 3, so a line is appended.
  if (!edit_open_ && !typing_open_) {
    BeginUndoAction("Typing");
    editor.AppendText("\n");
    CloseUndoAction();
  } else {
    editor.AppendText("\n");
  }
  SetCaret(editor.Length());
}

std::int64_t SciTextDocument::NowSeconds() const { return static_cast<std::int64_t>(std::time(nullptr)); }

void SciTextDocument::ResetOutput() {
  output_pending_ = false;
  output_written_ = false;
  buffer_length_ = 0;
  // With 0 here the first AppendOutput of a run sees a long gap and flushes an empty buffer, which
  // hands nothing over and starts the clock.
  last_flush_time_ = 0;
}

void SciTextDocument::HandOver(std::string_view text) {
  // The view is captured, not the characters; that works because the call returns only after the
  // text is in the window, and the buffer can be reused from then on.
  RunOnUiThread([this, text] {
    BeginUpdate();
    ReplaceSelection(text);
    EndUpdate();
  });
}

void SciTextDocument::AppendOutput(std::string_view text) {
  const std::int64_t now = NowSeconds();
  // A gap of 3 seconds is not enough, 4 is. The flush covers the older text; the new text is still
  // buffered below. An unbuffered window also flushes first, so that text left in the buffer keeps
  // its place ahead of the new.
  if (now - last_flush_time_ > kFlushSeconds || !IsOutputBuffered()) {
    FlushOutput(false);
    last_flush_time_ = now;
  }
  if (IsOutputBuffered()) {
    output_pending_ = true;
    // The buffer is emptied before it reaches 5000: with 4990 held, 9 more stay, but 10 more send
    // the 4990 off and start the buffer again.
    if (buffer_length_ + text.size() >= kOutputBufferSize) {
      HandOver(std::string_view(output_buffer_, buffer_length_));
      buffer_length_ = 0;
    }
    // Text this long also met the test above, so the buffer is empty by now and the order of
    // output is kept.
    if (text.size() >= kOutputBufferSize) {
      HandOver(text);  // longer than the whole buffer: straight through
    } else {
      text.copy(output_buffer_ + buffer_length_, text.size());
      buffer_length_ += text.size();
      // The length stays below 5000, so the terminator fits in the array of 5001.
      output_buffer_[buffer_length_] = '\0';
    }
  } else {
    HandOver(text);
  }
  output_pending_ = true;
  // Unlike output_pending_, this survives a flush in mid-run, so the end of the run still knows
  // that something was written.
  output_written_ = true;
}

void SciTextDocument::FlushOutput(bool run_end) {
  // The end of a run gets in even with nothing pending, because the open edit still has to be
  // closed.
  if (output_pending_ || run_end) {
    if (buffer_length_ > 0) HandOver(std::string_view(output_buffer_, buffer_length_));
    buffer_length_ = 0;
    if (run_end && edit_open_) {
      // Output handed over before the run's end (the 3-second rule, a pause) counts too:
      // the step then holds that output and must keep its label.
      const bool wrote = output_pending_ || output_written_;
      // The flag is captured by value, and the step is closed on the user-interface thread:
      // dropped if the run wrote nothing, else labelled and its lines marked. EndEdit comes before
      // the marking, which reads EditEndMark afterwards.
      RunOnUiThread([this, wrote] {
        if (!wrote) {
          EndUndoAction();
        } else {
          EndEdit("Output");
          MarkOutputLines(EditEndMark().start, EditEndMark().anchor);
        }
      });
      edit_open_ = false;
      output_written_ = false;
    }
  }
  buffer_length_ = 0;
  output_pending_ = false;
}

void SciTextDocument::SetNote(Position position, const char* text) {
  Editor().AnnotationSetText(Editor().LineFromPosition(position), text);
}

std::string SciTextDocument::GetNote(Position position) const {
  return Editor().AnnotationText(Editor().LineFromPosition(position));
}

bool SciTextDocument::HasNote(Position position) const {
  return Editor().AnnotationLines(Editor().LineFromPosition(position)) > 0;
}

void SciTextDocument::Find() { FindCommand(*this); }
void SciTextDocument::FindNext() { FindNextCommand(*this); }
void SciTextDocument::Replace() { ReplaceCommand(*this); }
bool SciTextDocument::OtherCommand(int command) { return DoTextWindowCommand(*this, command); }

void SciTextDocument::SetMarker() {
  // Removing the marker everywhere first keeps it on one line at a time.
  Editor().MarkerDeleteAll(kMarkerNumber);
  Editor().MarkerAdd(Editor().LineFromPosition(Editor().SelectionStart()), kMarkerNumber);
}

bool SciTextDocument::HasMarker() const { return Editor().MarkerNext(0, 1 << kMarkerNumber) >= 0; }

void SciTextDocument::GotoMarker() {
  const Position line = Editor().MarkerNext(0, 1 << kMarkerNumber);
  if (line >= 0) SetCaret(Editor().PositionFromLine(line));
}

void SciTextDocument::SelectToMarker() {
  IEditor& editor = Editor();
  const Position start = editor.SelectionStart();
  const Position end = editor.SelectionEnd();
  // The search includes the line of the selection's start, so a marker on that line selects from
  // there through the end of the line.
  const Position below = editor.MarkerNext(editor.LineFromPosition(start), 1 << kMarkerNumber);
  if (below >= 0) {
    Select(start, NextLineStart(editor.PositionFromLine(below)));
    return;
  }
  const Position above = editor.MarkerPrevious(editor.LineFromPosition(end), 1 << kMarkerNumber);
  // Reached only with no marker at or below the start. The selection then runs from the start of
  // the marked line to its old end, and without any marker it stays as it was.
  if (above >= 0) Select(editor.PositionFromLine(above), end);
}

}  // namespace quob::editor

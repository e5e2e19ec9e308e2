// The editing component over QScintilla.
#include "app/editor/qt/qsci_editor.h"

#include <Qsci/qsciscintillabase.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace quob::editor {

using Base = QsciScintillaBase;

// The widget is both the sender and the context of this connection, so it ends with the widget or
// when the widget is disconnected, not with this object. The lambda uses this object's counter, so
// the owner must drop the connection before the editor goes if the widget outlives it.
QsciEditor::QsciEditor(QsciScintillaBase& widget) : widget_(widget) {
  QObject::connect(&widget_, &QsciScintillaBase::SCN_MODIFIED, &widget_,
                   [this](int, int type, const char*, int, int, int, int, int, int, int) {
                     // Style, marker and annotation changes come through the same signal with
                     // other bits, so they leave the count alone. One call can count more than
                     // once: SetText over existing text reports a deletion and an insertion.
                     if (type & (Base::SC_MOD_INSERTTEXT | Base::SC_MOD_DELETETEXT)) ++changes_;
                   });
  // Undo and redo go through the window's steps (the frame's Ctrl+Z and Ctrl+Shift+Z, the
  // Edit menu), never the component's own history: its keys for them are cleared.
  constexpr unsigned long kCtrl = static_cast<unsigned long>(Base::SCMOD_CTRL) << 16;
  constexpr unsigned long kShift = static_cast<unsigned long>(Base::SCMOD_SHIFT) << 16;
  constexpr unsigned long kAlt = static_cast<unsigned long>(Base::SCMOD_ALT) << 16;
  constexpr unsigned long kBack = static_cast<unsigned long>(Base::SCK_BACK);
  // A key definition has the key code in its low 16 bits and the modifiers above them: with
  // SCMOD_CTRL equal to 2, Ctrl+Z is 0x5A + 0x20000 = 0x2005A.
  for (const unsigned long key : {'Z' | kCtrl, 'Y' | kCtrl, 'Z' | kCtrl | kShift, kBack | kAlt, kBack | kAlt | kShift})
    widget_.SendScintilla(Base::SCI_CLEARCMDKEY, key);
}

// Const because the widget is held by reference; a message sent from here may still change the
// document.
long QsciEditor::Send(unsigned int message, unsigned long w, long l) const {
  return widget_.SendScintilla(message, w, l);
}

// The meaning of w depends on the message: a byte count for the insert, search and replace
// messages, where text needs no closing zero, but a line number for annotations, where text must
// end in one. The cast selects the widget's overload for const char*.
long QsciEditor::SendText(unsigned int message, unsigned long w, const char* text) const {
  return widget_.SendScintilla(message, static_cast<uintptr_t>(w), text);
}

std::string QsciEditor::GetText() const { return GetTextRange(0, Length()); }

// Clearing and inserting share one undo action, so a single undo brings the old text back. Empty
// bytes leave the document empty, since InsertText then returns at once.
void QsciEditor::SetText(std::string_view bytes) {
  Send(Base::SCI_BEGINUNDOACTION);
  Send(Base::SCI_CLEARALL);
  InsertText(0, bytes);
  Send(Base::SCI_ENDUNDOACTION);
  SetSelection(0, 0);
}

Position QsciEditor::Length() const { return Send(Base::SCI_GETTEXTLENGTH); }

// Both ends are clamped first: in a text of 5 bytes, -3 to 99 gives bytes 0 to 5, while 4 to 2
// gives an empty string.
std::string QsciEditor::GetTextRange(Position from, Position to) const {
  from = std::max<Position>(0, from);
  to = std::min(to, Length());
  if (to <= from) return {};
  // The component writes a closing zero after the range, so the buffer is one byte longer and that
  // byte is popped afterwards. The length comes from the range, so zero bytes within the text
  // survive.
  std::string text(static_cast<std::size_t>(to - from) + 1, '\0');
  widget_.SendScintilla(Base::SCI_GETTEXTRANGE, static_cast<long>(from), static_cast<long>(to), text.data());
  text.pop_back();
  return text;
}

char QsciEditor::CharAt(Position position) const {
  return static_cast<char>(Send(Base::SCI_GETCHARAT, static_cast<unsigned long>(position)));
}

// A negative position means the caret. The target is saved and put back to the same numbers, so an
// insertion between a search and its replacement does not leave the target on the inserted text.
void QsciEditor::InsertText(Position position, std::string_view bytes) {
  if (bytes.empty()) return;
  // Through the target, so that the length is passed and zero bytes arrive too.
  const long target_start = Send(Base::SCI_GETTARGETSTART);
  const long target_end = Send(Base::SCI_GETTARGETEND);
  const Position at = position < 0 ? Caret() : position;
  // With start and end equal the target is empty, so the replacement overwrites nothing.
  Send(Base::SCI_SETTARGETRANGE, static_cast<unsigned long>(at), static_cast<long>(at));
  SendText(Base::SCI_REPLACETARGET, bytes.size(), bytes.data());
  Send(Base::SCI_SETTARGETRANGE, static_cast<unsigned long>(target_start), target_end);
}

// Adds at the end of the document and leaves the selection where it is, while AddText inserts at
// the caret and moves it past the new bytes.
void QsciEditor::AppendText(std::string_view bytes) {
  SendText(Base::SCI_APPENDTEXT, bytes.size(), bytes.data());
}

void QsciEditor::AddText(std::string_view bytes) { SendText(Base::SCI_ADDTEXT, bytes.size(), bytes.data()); }

void QsciEditor::DeleteRange(Position position, Position length) {
  Send(Base::SCI_DELETERANGE, static_cast<unsigned long>(position), static_cast<long>(length));
}

void QsciEditor::ReplaceSelection(std::string_view bytes) {
  // Through the target, so that the length is passed and zero bytes arrive too.
  const Position start = SelectionStart();
  Send(Base::SCI_TARGETFROMSELECTION);
  // Replacing the target does not place the caret, so the returned byte count does: a selection
  // starting at 4 replaced by 3 bytes leaves the caret at 7. Unlike InsertText, this leaves the
  // target changed.
  const Position n = SendText(Base::SCI_REPLACETARGET, bytes.size(), bytes.data());
  SetSelection(start + n, start + n);
  Send(Base::SCI_SCROLLCARET);
}

void QsciEditor::Clear() { Send(Base::SCI_CLEAR); }
void QsciEditor::Cut() { Send(Base::SCI_CUT); }
void QsciEditor::Copy() { Send(Base::SCI_COPY); }
void QsciEditor::Paste() { Send(Base::SCI_PASTE); }
bool QsciEditor::CanPaste() const {
  // The component answers for its document only (not read-only); the clipboard must hold text.
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data != nullptr && data->hasText() && Send(Base::SCI_CANPASTE) != 0;
}

Position QsciEditor::SelectionStart() const { return Send(Base::SCI_GETSELECTIONSTART); }
Position QsciEditor::SelectionEnd() const { return Send(Base::SCI_GETSELECTIONEND); }
Position QsciEditor::Anchor() const { return Send(Base::SCI_GETANCHOR); }
Position QsciEditor::Caret() const { return Send(Base::SCI_GETCURRENTPOS); }

// The caret may lie before the anchor, which keeps the direction of the selection; SelectionStart
// and SelectionEnd then give the two in ascending order. Equal values set the caret with nothing
// selected.
void QsciEditor::SetSelection(Position anchor, Position caret) {
  Send(Base::SCI_SETSEL, static_cast<unsigned long>(anchor), static_cast<long>(caret));
}

Position QsciEditor::LineFromPosition(Position position) const {
  return Send(Base::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
}
Position QsciEditor::PositionFromLine(Position line) const {
  return Send(Base::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}
// The position before the line's end characters, whereas GetLine returns those characters too.
Position QsciEditor::LineEndPosition(Position line) const {
  return Send(Base::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
}
Position QsciEditor::LineCount() const { return Send(Base::SCI_GETLINECOUNT); }

std::string QsciEditor::GetLine(Position line) const {
  const long n = Send(Base::SCI_LINELENGTH, static_cast<unsigned long>(line));
  if (n <= 0) return {};
  // The length includes the line end, so "ab" with CR LF gives 4 bytes. The spare byte leaves room
  // for a terminator and the resize drops it again.
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  widget_.SendScintilla(Base::SCI_GETLINE, static_cast<unsigned long>(line), static_cast<void*>(text.data()));
  text.resize(static_cast<std::size_t>(n));
  return text;
}

int QsciEditor::LineState(Position line) const {
  return static_cast<int>(Send(Base::SCI_GETLINESTATE, static_cast<unsigned long>(line)));
}
void QsciEditor::SetLineState(Position line, int state) {
  Send(Base::SCI_SETLINESTATE, static_cast<unsigned long>(line), state);
}

// Each call needs its EndUndoAction; until then all edits join one undo step. Pairs may nest, as
// when a caller groups a SetText with other edits.
void QsciEditor::BeginUndoAction() { Send(Base::SCI_BEGINUNDOACTION); }
void QsciEditor::EndUndoAction() { Send(Base::SCI_ENDUNDOACTION); }
void QsciEditor::Undo() { Send(Base::SCI_UNDO); }
void QsciEditor::Redo() { Send(Base::SCI_REDO); }
bool QsciEditor::CanUndo() const { return Send(Base::SCI_CANUNDO) != 0; }
// Forgetting the history also makes the present text the save point, so IsModified answers false
// afterwards.
void QsciEditor::EmptyUndoBuffer() { Send(Base::SCI_EMPTYUNDOBUFFER); }
void QsciEditor::SetSavePoint() { Send(Base::SCI_SETSAVEPOINT); }
bool QsciEditor::IsModified() const { return Send(Base::SCI_GETMODIFY) != 0; }
bool QsciEditor::IsReadOnly() const { return Send(Base::SCI_GETREADONLY) != 0; }
void QsciEditor::SetReadOnly(bool read_only) { Send(Base::SCI_SETREADONLY, read_only ? 1 : 0); }

// A from greater than to searches backwards, so the two must not be sorted. Negative bounds become
// 0; -1 does not stand for the end of the text here. A match leaves the target on itself, ready
// for ReplaceTarget.
FoundRange QsciEditor::FindText(int flags, Position from, Position to, std::string_view text) {
  if (text.empty()) return {};
  Send(Base::SCI_SETTARGETRANGE, static_cast<unsigned long>(std::max<Position>(from, 0)),
       static_cast<long>(std::max<Position>(to, 0)));
  Send(Base::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(flags));
  const long at = SendText(Base::SCI_SEARCHINTARGET, text.size(), text.data());
  // Any negative answer counts as not found, which covers an invalid regular expression as well as
  // a missing match.
  if (at < 0) return {};
  // The end is read back from the target because a regular expression can match a length other
  // than that of its pattern.
  return {Send(Base::SCI_GETTARGETSTART), Send(Base::SCI_GETTARGETEND)};
}

void QsciEditor::TargetFromSelection() { Send(Base::SCI_TARGETFROMSELECTION); }

// Works on the target left by FindText or TargetFromSelection. With regexp, group references in
// bytes are filled from the last search, so no other search may come between. The result is the
// length after that filling, which a replace loop needs to step past the new text.
Position QsciEditor::ReplaceTarget(std::string_view bytes, bool regexp) {
  return SendText(regexp ? Base::SCI_REPLACETARGETRE : Base::SCI_REPLACETARGET, bytes.size(), bytes.data());
}

// Gives -1 when the brace has no partner.
Position QsciEditor::BraceMatch(Position position) const {
  return Send(Base::SCI_BRACEMATCH, static_cast<unsigned long>(position), 0);
}
void QsciEditor::BraceHighlight(Position a, Position b) {
  Send(Base::SCI_BRACEHIGHLIGHT, static_cast<unsigned long>(a), static_cast<long>(b));
}
void QsciEditor::BraceBadLight(Position position) {
  Send(Base::SCI_BRACEBADLIGHT, static_cast<unsigned long>(position));
}

// Takes a marker number, while MarkerNext and MarkerPrevious take a mask with one bit per marker:
// marker 3 is found with mask 8.
void QsciEditor::MarkerAdd(Position line, int marker) {
  Send(Base::SCI_MARKERADD, static_cast<unsigned long>(line), marker);
}
void QsciEditor::MarkerDeleteAll(int marker) { Send(Base::SCI_MARKERDELETEALL, static_cast<unsigned long>(marker)); }
// The search includes the given line, so a caller going on from a hit must pass the line after it;
// -1 means none is left.
Position QsciEditor::MarkerNext(Position line, int mask) const {
  return Send(Base::SCI_MARKERNEXT, static_cast<unsigned long>(line), mask);
}
Position QsciEditor::MarkerPrevious(Position line, int mask) const {
  return Send(Base::SCI_MARKERPREVIOUS, static_cast<unsigned long>(line), mask);
}

// A null text removes the line's annotation.
void QsciEditor::AnnotationSetText(Position line, const char* text) {
  SendText(Base::SCI_ANNOTATIONSETTEXT, static_cast<unsigned long>(line), text);
}

std::string QsciEditor::AnnotationText(Position line) const {
  // A null buffer asks for the length only; the second call fills a buffer of that size.
  const long n = SendText(Base::SCI_ANNOTATIONGETTEXT, static_cast<unsigned long>(line), nullptr);
  if (n <= 0) return {};
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  widget_.SendScintilla(Base::SCI_ANNOTATIONGETTEXT, static_cast<unsigned long>(line), static_cast<void*>(text.data()));
  text.resize(static_cast<std::size_t>(n));
  return text;
}

int QsciEditor::AnnotationLines(Position line) const {
  return static_cast<int>(Send(Base::SCI_ANNOTATIONGETLINES, static_cast<unsigned long>(line)));
}
void QsciEditor::AnnotationSetVisible(int mode) { Send(Base::SCI_ANNOTATIONSETVISIBLE, static_cast<unsigned long>(mode)); }
int QsciEditor::AnnotationVisible() const { return static_cast<int>(Send(Base::SCI_ANNOTATIONGETVISIBLE)); }
void QsciEditor::AnnotationClearAll() { Send(Base::SCI_ANNOTATIONCLEARALL); }

// A to of -1 stands for the end of the document.
void QsciEditor::Colourise(Position from, Position to) {
  Send(Base::SCI_COLOURISE, static_cast<unsigned long>(from), static_cast<long>(to));
}
void QsciEditor::MoveCaretInsideView() { Send(Base::SCI_MOVECARETINSIDEVIEW); }

void* QsciEditor::Document() const {
  return reinterpret_cast<void*>(widget_.SendScintilla(Base::SCI_GETDOCPOINTER));  // NOLINT: the component's handle
}

// Afterwards both widgets show and edit one document, with its text and undo history in common.
// False means that the other editor has no document to share.
bool QsciEditor::UseDocumentOf(const IEditor& other) {
  void* document = other.Document();
  if (document == nullptr) return false;
  // Skipped when the document is already shared, since setting it again would reset this view's
  // selection for nothing.
  if (document != Document()) widget_.SendScintilla(Base::SCI_SETDOCPOINTER, 0UL, document);
  return true;
}

}  // namespace quob::editor

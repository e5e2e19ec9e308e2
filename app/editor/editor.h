// The editing component as the text windows use it: the few messages they send, over
// bytes in Windows-1252 (never converted), with a QScintilla form and an in-memory form.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace quob::editor {

using Position = std::int64_t;

//! Search flags, with the editing component's values.
inline constexpr int kFindMatchCase = 0x4;
inline constexpr int kFindRegExp = 0x00200000;
inline constexpr int kFindPosix = 0x00400000;

//! A found range; start is -1 when nothing was found.
struct FoundRange {
  Position start = -1;
  Position end = -1;
  bool Found() const { return start >= 0; }
};

//! The editing component of one text window.
class IEditor {
 public:
  virtual ~IEditor() = default;

  virtual std::string GetText() const = 0;              //!< SCI_GETTEXT
  virtual void SetText(std::string_view bytes) = 0;     //!< SCI_SETTEXT
  virtual Position Length() const = 0;                  //!< SCI_GETTEXTLENGTH
  virtual std::string GetTextRange(Position from, Position to) const = 0;  //!< SCI_GETTEXTRANGE
  virtual char CharAt(Position position) const = 0;     //!< SCI_GETCHARAT (0 outside the text)
  virtual void InsertText(Position position, std::string_view bytes) = 0;  //!< SCI_INSERTTEXT
  virtual void AppendText(std::string_view bytes) = 0;  //!< SCI_APPENDTEXT
  virtual void AddText(std::string_view bytes) = 0;     //!< SCI_ADDTEXT: at the caret, caret after
  virtual void DeleteRange(Position position, Position length) = 0;  //!< SCI_DELETERANGE
  virtual void ReplaceSelection(std::string_view bytes) = 0;         //!< SCI_REPLACESEL
  virtual void Clear() = 0;  //!< SCI_CLEAR: deletes the selection (or the character after the caret)
  virtual void Cut() = 0;    //!< SCI_CUT
  virtual void Copy() = 0;   //!< SCI_COPY
  virtual void Paste() = 0;  //!< SCI_PASTE
  virtual bool CanPaste() const = 0;  //!< the clipboard holds text

  virtual Position SelectionStart() const = 0;  //!< SCI_GETSELECTIONSTART
  virtual Position SelectionEnd() const = 0;    //!< SCI_GETSELECTIONEND
  virtual Position Anchor() const = 0;          //!< SCI_GETANCHOR
  virtual Position Caret() const = 0;           //!< SCI_GETCURRENTPOS
  virtual void SetSelection(Position anchor, Position caret) = 0;  //!< SCI_SETSEL

  virtual Position LineFromPosition(Position position) const = 0;  //!< SCI_LINEFROMPOSITION
  virtual Position PositionFromLine(Position line) const = 0;      //!< SCI_POSITIONFROMLINE (-1 past the end)
  virtual Position LineEndPosition(Position line) const = 0;       //!< SCI_GETLINEENDPOSITION
  virtual Position LineCount() const = 0;                          //!< SCI_GETLINECOUNT
  virtual std::string GetLine(Position line) const = 0;            //!< SCI_GETLINE: with its line end
  virtual int LineState(Position line) const = 0;                  //!< SCI_GETLINESTATE
  virtual void SetLineState(Position line, int state) = 0;         //!< SCI_SETLINESTATE

  virtual void BeginUndoAction() = 0;  //!< SCI_BEGINUNDOACTION
  virtual void EndUndoAction() = 0;    //!< SCI_ENDUNDOACTION
  virtual void Undo() = 0;             //!< SCI_UNDO
  virtual void Redo() = 0;             //!< SCI_REDO
  virtual bool CanUndo() const = 0;    //!< SCI_CANUNDO
  virtual void EmptyUndoBuffer() = 0;  //!< SCI_EMPTYUNDOBUFFER
  virtual void SetSavePoint() = 0;     //!< SCI_SETSAVEPOINT
  virtual bool IsModified() const = 0;  //!< SCI_GETMODIFY
  //! Counts the insertions and deletions of text (SCN_MODIFIED), so that a window knows
  //! whether an undo group of its own holds a change.
  virtual std::uint64_t ChangeCount() const = 0;
  virtual bool IsReadOnly() const = 0;  //!< SCI_GETREADONLY
  virtual void SetReadOnly(bool read_only) = 0;  //!< SCI_SETREADONLY

  //! SCI_FINDTEXT from from towards to (backward when to < from).
  virtual FoundRange FindText(int flags, Position from, Position to, std::string_view text) = 0;
  virtual void TargetFromSelection() = 0;  //!< SCI_TARGETFROMSELECTION
  //! SCI_REPLACETARGET (or SCI_REPLACETARGETRE with regexp, groups of the last regular
  //! search); answers the replacement's length.
  virtual Position ReplaceTarget(std::string_view bytes, bool regexp) = 0;

  virtual Position BraceMatch(Position position) const = 0;  //!< SCI_BRACEMATCH (-1 when none)
  virtual void BraceHighlight(Position a, Position b) = 0;   //!< SCI_BRACEHIGHLIGHT
  virtual void BraceBadLight(Position position) = 0;         //!< SCI_BRACEBADLIGHT

  virtual void MarkerAdd(Position line, int marker) = 0;        //!< SCI_MARKERADD
  virtual void MarkerDeleteAll(int marker) = 0;                 //!< SCI_MARKERDELETEALL
  virtual Position MarkerNext(Position line, int mask) const = 0;      //!< SCI_MARKERNEXT
  virtual Position MarkerPrevious(Position line, int mask) const = 0;  //!< SCI_MARKERPREVIOUS

  virtual void AnnotationSetText(Position line, const char* text) = 0;  //!< null removes it
  virtual std::string AnnotationText(Position line) const = 0;          //!< SCI_ANNOTATIONGETTEXT
  virtual int AnnotationLines(Position line) const = 0;                 //!< SCI_ANNOTATIONGETLINES
  virtual void AnnotationSetVisible(int mode) = 0;                      //!< SCI_ANNOTATIONSETVISIBLE
  virtual int AnnotationVisible() const = 0;                            //!< SCI_ANNOTATIONGETVISIBLE
  virtual void AnnotationClearAll() = 0;                                //!< SCI_ANNOTATIONCLEARALL

  virtual void Colourise(Position from, Position to) = 0;  //!< SCI_COLOURISE
  virtual void MoveCaretInsideView() = 0;                  //!< SCI_MOVECARETINSIDEVIEW

  //! The component's document, which several views may show (SCI_GETDOCPOINTER); null for
  //! a form whose text cannot be shared.
  virtual void* Document() const { return nullptr; }
  //! Shows the document of another editor of the same form, so that both edit one text
  //! (SCI_SETDOCPOINTER; the component keeps a document while a view shows it). Nothing
  //! changes when it shows that document already. False when the text cannot be shared.
  virtual bool UseDocumentOf(const IEditor& other) { return &other == this; }
};

}  // namespace quob::editor

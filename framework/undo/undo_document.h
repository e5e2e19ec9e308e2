// A document with an undo buffer: the document's undo commands reach the buffer, and a
// change of the steps marks the menus for the next refresh.
#pragma once
#include "framework/document.h"
#include "framework/undo/undo_buffer.h"

namespace quob::framework::undo {

//! The base of the windows that undo their edits (text, series editor, data windows).
class EUndoDocument : public virtual EDocument, public virtual EUndo {
 public:
  void Undo() override { EUndo::Undo(); }  //!< command 10021
  void Redo() override { EUndo::Redo(); }  //!< command 10022
  void StepsChanged() override { menus_dirty = true; }  //!< the Edit menu shows the new texts
  bool CanUndo() const override { return EUndo::CanUndo(); }
  bool CanRedo() const override { return EUndo::CanRedo(); }
  bool UndoText(std::string& text) const override { return EUndo::UndoText(text); }
  bool RedoText(std::string& text) const override { return EUndo::RedoText(text); }
};

}  // namespace quob::framework::undo

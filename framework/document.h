// The operations of a document window that the frame's commands reach; every one does
// nothing unless a window class overrides it.
#pragma once
#include <string>

namespace quob::framework {

//! A document window as the frame's command routing sees it.
class EDocument {
 public:
  virtual ~EDocument() = default;

  //! An action code of a command below 50 or of a cross-thread action request.
  virtual void DoAction(int) {}
  //! Asks the document to close; false when it refuses. By default its close request.
  virtual bool Close() { return CloseRequest(); }
  //! Saves the document; false when saving failed.
  virtual bool Save() { return true; }
  virtual void SaveAs() {}
  virtual void Export() {}
  virtual void Merge() {}
  virtual void Print() {}
  virtual void Properties() {}
  virtual void Undo() {}
  virtual void Redo() {}
  virtual void Cut() {}
  virtual void Copy() {}
  virtual void CopySpecial() {}
  virtual void Paste() {}
  virtual void Delete() {}
  virtual void SelectAll() {}
  virtual void Find() {}
  virtual void FindNext() {}
  virtual void Replace() {}
  virtual void Command10034() {}
  virtual void Command10035() {}
  virtual void Command10040() {}
  virtual void ChangeLayout() {}
  virtual void WindowCommand(int) {}
  //! The help topic of the window; false when it has none.
  virtual bool HelpTopic(std::string&) { return false; }
  //! Runs the window's menu update.
  virtual void UpdateUndoMenu() {}

  //! Throws away the unsaved changes before the window goes.
  virtual void DiscardChanges() {}
  virtual void BeforeClose() {}
  virtual void BeforeDestroy() {}
  //! Ends the document without a question; windows holding changes prompt instead.
  virtual bool CloseRequest();
  //! When ask, "Save Changes Before Close?": Yes saves (a failed save keeps the window), No
  //! discards, Cancel keeps the window (false). Without ask the changes are discarded.
  virtual bool CloseWithPrompt(bool ask);
  virtual bool IsModified() const { return modified_; }
  virtual void SetModified(bool modified) { modified_ = modified; }
  //! While the interpreter runs without a modal dialog open.
  virtual bool IsBusy() const;
  //! The wait cursor while busy, else the arrow.
  virtual void UpdateCursor();
  virtual void ArrowCursor();  //!< clears the busy-cursor flag, shows the arrow
  virtual void WaitCursor();   //!< sets the busy-cursor flag, shows the wait cursor

  std::string title;             //!< the window's title
  bool keep_open = false;        //!< skipped by "Close All"
  EDocument* owner = nullptr;    //!< the document that owns this one, if any
  bool menus_dirty = false;      //!< its menus need an update

 private:
  bool modified_ = false;
};

}  // namespace quob::framework

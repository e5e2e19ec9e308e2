// The base of every window the user works in: the operations the frame's commands, the
// window's events and the tool bar reach it by, with what a window does when its class
// does not override them; activation, the save prompt, the busy cursor.
#pragma once
#include <memory>
#include <string>

#include "framework/display/event_zone.h"
#include "framework/file_handler.h"
#include "framework/menus/tool_button.h"
#include "framework/windows/window_base.h"

namespace quob::framework {

//! A document window. Its child window is made by the derived class (EWindow's
//! MakeChildWindow); a document without one is a headless document (tests, batch runs).
//! The application's document manager holds it in its lists from AddDocument to
//! RemoveDocument; its owner deletes the object after it left the lists.
class EDocument : public virtual windows::EWindow, public virtual FileHandler {
 public:
  //! An auxiliary first document does not announce that documents exist.
  explicit EDocument(bool auxiliary = false) : auxiliary_(auxiliary) {}
  ~EDocument() override;
  EDocument(const EDocument&) = delete;
  EDocument& operator=(const EDocument&) = delete;

  // --- Kind, key and project content ---
  virtual int DocumentKind() const { return 2; }
  //! The key the document manager compares when it looks a document up by kind and key.
  virtual long DocumentKey() const { return 0; }
  //! The content of the document for a project item (none by default); freed by
  //! FreeProjectContent.
  virtual void* ProjectContent() { return nullptr; }
  virtual void FreeProjectContent(void*) {}
  virtual void SpareHookA() {}
  virtual void AddTextRef() {}      //!< a view begins to share the document's text
  virtual void ReleaseTextRef() {}  //!< a view stops sharing it

  // --- Events and requests ---
  //! A popup or tool bar action by code (below 50: a command of the frame); false when the
  //! document does not know the code.
  virtual bool DoAction(int) { return false; }
  //! Deletes the object through the window base's virtual destructor.
  virtual void DeleteWindow() { delete this; }
  virtual void OnFocus(bool /*gained*/) {}
  //! A notification by code; by default code 1027 refreshes the tool bar buttons.
  virtual void Notify(int code, long argument);
  //! The context menu at a point; the command chosen, 0 for none.
  virtual int ContextMenu(display::ZonePoint) { return 0; }
  //! A window-specific menu command; false when the document does not take it.
  virtual bool OtherCommand(int) { return false; }
  //! Opens what a table window shows at a cell.
  virtual bool OpenCell(long /*row*/, long /*column*/) { return false; }
  //! Gives a new window a numbered untitled name (command 10004).
  virtual bool NewUntitled() { return false; }
  //! Opens a list window's line; text windows open a text file here.
  virtual bool OpenItem(long /*line*/) { return false; }
  //! Opens a file the user chooses in a file dialog (command 10002).
  virtual bool OpenWithDialog() { return false; }
  virtual bool FlagQueryA() const { return false; }
  //! Loads the named file into the document.
  virtual bool LoadFile(const std::string& /*path*/) { return false; }
  //! Notifications of a child control of the window.
  virtual void EditorNotify(int /*code*/, long /*argument*/) {}

  // --- File and edit commands ---
  //! Asks the document to end (CloseRequest); the manager's CloseWithChildren has closed
  //! the windows it owns and activated it first. False when it refuses.
  virtual bool Close() { return CloseRequest(); }
  virtual bool Save() { return true; }    //!< 10006; false when saving failed
  virtual bool SaveAs() { return true; }  //!< 10007
  virtual void Print() {}                 //!< 10010
  virtual bool Merge() { return false; }  //!< 10009
  virtual bool Export() { return false; }  //!< 10008
  virtual void Properties() {}            //!< 10016
  virtual void Undo() {}                  //!< 10021
  virtual void Redo() {}                  //!< 10022
  virtual void Cut() {}                   //!< 10023
  virtual void Copy() {}                  //!< 10024
  virtual void CopySpecial() {}           //!< 10025
  virtual void Delete() {}                //!< 10027
  virtual void Paste() {}                 //!< 10026
  virtual void SelectAll() {}             //!< 10028
  virtual void Find() {}                  //!< 10031
  virtual void FindNext() {}              //!< 10032
  virtual void Replace() {}               //!< 10033
  virtual void Command10034() {}
  virtual void Command10035() {}
  virtual void Command10040() {}
  virtual bool CanPaste() const { return false; }
  virtual bool CanCut() const { return false; }
  virtual bool CanCopy() const { return false; }
  virtual bool CanCopySpecial() const { return false; }
  virtual bool CanDelete() const { return false; }
  virtual bool HasSelection() const { return false; }
  virtual bool HasEntries() const { return false; }
  virtual bool CanUndo() const { return false; }
  virtual bool CanRedo() const { return false; }
  //! The description of the step Undo would reverse; false when there is none.
  virtual bool UndoText(std::string&) const { return false; }
  virtual bool RedoText(std::string&) const { return false; }
  virtual bool ChangeLayout() { return false; }  //!< 10061
  //! The help topic of the window (F1): its number and page name; false when it has none.
  virtual bool HelpTopic(int& /*number*/, std::string& /*topic*/) { return false; }
  //! The page name of the help topic alone.
  bool HelpTopic(std::string& topic) {
    int number = 0;
    return HelpTopic(number, topic);
  }
  virtual void WindowCommand(int) {}  //!< commands 11001 to 11003
  //! A command or notification of the window's controls.
  virtual void OnCommand(int /*code*/, long /*parameter*/) {}
  //! Throws away the unsaved changes before the window goes.
  virtual void DiscardChanges() {}

  // --- Activation and life ---
  virtual void OnActivated() {}
  //! Told with the document being activated, when the manager knows it.
  virtual void OnDeactivated(EDocument* /*next*/) {}
  virtual void AfterNew() {}
  //! The document's file name changed (after Save As).
  virtual void FileNameChanged() {}
  virtual void BeforeClose() {}
  virtual void MarkRefreshPending() { refresh_pending = true; }
  virtual void BeforeDestroy() {}

  // --- Drags between windows ---
  //! Whether the document takes drags of this kind at all.
  virtual bool AcceptsDragKind(int /*drag*/, int /*kind*/, const void* /*data*/) { return false; }
  //! Whether a drop is possible at the point.
  virtual bool CanDropAt(int /*kind*/, const void* /*data*/, display::ZonePoint) { return true; }
  //! Whether the current target takes the drop.
  virtual bool AcceptsDrop(int /*kind*/) { return true; }
  //! One dragged item handed to the target.
  virtual bool TakeDropItem(long /*item*/, int /*kind*/, display::ZonePoint) { return true; }
  //! The drop itself.
  virtual bool PerformDrop(const void* /*data*/, int /*kind*/) { return true; }
  //! The drop feedback: shown at the new point and erased at the old one (either may be none).
  virtual void SelectBetween(const display::ZonePoint* /*new_point*/, const display::ZonePoint* /*old_point*/) {}
  virtual bool FlagQueryB() const { return true; }
  //! Scrolls towards a point outside the view while the mouse drags.
  virtual void AutoScroll(display::ZonePoint) {}

  // --- Menus and state ---
  virtual void UpdateOwnMenus() {}  //!< the document's own menu items
  //! The document's menu state; nothing by default (the application's menu update is what
  //! calls it, through UpdateUndoMenu).
  virtual void UpdateMenus() {}
  virtual void SpareHookB() {}
  virtual bool ClipboardHasData() const { return false; }
  virtual bool IsModified() const { return modified_; }
  virtual void SetModified(bool modified) { modified_ = modified; }
  virtual bool IsReadOnly() const { return read_only_; }
  virtual void SetReadOnly(bool read_only) { read_only_ = read_only; }
  //! The printf pattern of numbered untitled names; none by default.
  virtual const char* UntitledPattern() const { return nullptr; }
  virtual bool FlagQueryC() const { return true; }

  // --- Closing ---
  //! Ends the document without a question: removes the tool bar buttons, BeforeClose,
  //! BeforeDestroy. Windows holding changes override it to prompt.
  virtual bool CloseRequest();
  //! When ask, "Save Changes Before Close?": Yes saves (a failed save keeps the window), No
  //! discards, Cancel keeps the window (false). Without ask the changes are discarded.
  virtual bool CloseWithPrompt(bool ask);

  // --- Tool bar and cursor ---
  //! The document's button table and tool bar name; false when it has none.
  virtual bool ToolBarSpec(menus::ToolButton*& /*table*/, std::string& /*name*/) { return false; }
  virtual void AfterToolBar() {}
  //! While the interpreter runs without a modal dialog open.
  virtual bool IsBusy() const;
  //! The wait cursor while busy, else the arrow.
  virtual void UpdateCursor();
  virtual void ArrowCursor();  //!< clears the busy-cursor flag, shows the arrow
  virtual void WaitCursor();   //!< sets the busy-cursor flag, shows the wait cursor

  // --- Non-virtual operations ---
  //! The document became the active one: its tool bar record (built on first activation),
  //! its buttons on the tool bar, OnActivated, its status text.
  void OnActivate();
  //! Another document becomes active: OnDeactivated, its buttons and status text go.
  void OnDeactivate(EDocument* next = nullptr);
  //! Stores the status text; shown in the status bar while the document is active.
  void SetStatusText(const std::string& text);
  const std::string& StatusText() const { return status_text_; }
  bool ToggleKeepOpen();  //!< inverts the keep-open flag, marks the menus; the new value
  //! Sets the Undo and Redo items of the Edit menu; false when the menus needed nothing.
  bool UpdateUndoMenu();
  //! F1: the document's help topic when it has one, else the help contents.
  void HelpCommand();
  //! Code 1027 of Notify: the active document's buttons loaded and their states sent.
  void UpdateToolBar();
  menus::ToolBarDescription* ToolBarRecord() const { return toolbar_.get(); }
  bool IsAuxiliary() const { return auxiliary_; }

  EDocument* owner = nullptr;    //!< the document that owns this one, if any
  bool keep_open = false;        //!< skipped by "Close All"
  bool menus_dirty = true;       //!< the application refreshes its menus while set
  bool refresh_pending = false;  //!< set by MarkRefreshPending
  int toolbar_state = 1;         //!< 0 nothing to do, 1 set every button, 2 only those not set
  bool untitled = false;         //!< the document has no file yet
  std::string file_name;         //!< its file, when it has one

 private:
  std::unique_ptr<menus::ToolBarDescription> toolbar_;
  std::string status_text_;
  bool modified_ = false;
  bool read_only_ = false;
  bool auxiliary_;
};

//! Undo and Redo greyed without a step's name: no window is left to undo in.
void ShowNoUndoSteps();

}  // namespace quob::framework

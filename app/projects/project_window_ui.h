// What the project window asks of the desktop: the choosers, the question box, the
// windows it opens, the wizards and the recent files. Tests install their own answers;
// the desktop installs its windows and dialogs.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/projects/item_content.h"

namespace quob::projects {

class QUOBProjectDocument;

//! An open window as Add Window(s) sees it.
class ProjectWindow {
 public:
  virtual ~ProjectWindow() = default;
  virtual std::string Title() const = 0;
  virtual std::string FilePath() const = 0;  //!< "" for a window without a file
  virtual int DocumentKind() const = 0;
  virtual ItemContent ProjectContent() = 0;  //!< shared with the item added from it
  virtual bool IsProjectWindow() const { return DocumentKind() == 6; }
};

//! One entry of the project window's context menu.
struct ProjectMenuEntry {
  const char* text;
  int command;
  bool enabled;
};

struct ProjectWindowUi {
  //! "File to Add": a path and the kind chosen in the dialog; false when cancelled.
  std::function<bool(std::string& path, int& kind)> choose_file_to_add;
  //! "Export to File" offering the item's kind and name; false when cancelled.
  std::function<bool(const std::string& name, int kind, std::string& path)> choose_export;
  //! "Save Project" offering a file name; false when cancelled.
  std::function<bool(const std::string& name, std::string& path)> choose_save_as;
  //! A Yes/No question; true for Yes.
  std::function<bool(const std::string& question)> ask_yes_no;
  //! The open windows, in the window manager's order.
  std::function<std::vector<ProjectWindow*>()> open_windows;
  //! Opens a window over an item (View Item(s)); false when its kind opens nothing.
  std::function<bool(QUOBProjectDocument& project, int item)> view_item;
  //! The wizard for files of other formats: the chosen file and its kind.
  std::function<bool(std::string& path, int& kind)> import_wizard;
  //! The wizard for the native data format: the chosen file.
  std::function<bool(std::string& path)> native_data_wizard;
  //! The workspace and calendar wizard.
  std::function<void()> workspace_wizard;
  //! A file saved or opened with its kind, for the recent files.
  std::function<void(const std::string& path, int kind)> add_recent;
  //! Stops the running project program (the interpreter thread's stop flag).
  std::function<void()> stop_run;
  //! Every window is told of a project change by undo or redo (notification 518).
  std::function<void(int code)> notify_all;
  //! Shows a popup menu at a screen point; the command chosen, 0 for none.
  std::function<int(const std::vector<ProjectMenuEntry>& entries, int x, int y)> popup_menu;
};

//! The process-wide answers (empty ones cancel, answer No or do nothing).
ProjectWindowUi& GetProjectWindowUi();

}  // namespace quob::projects

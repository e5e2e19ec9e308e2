// The series lists of the desktop: a native data file (kind 101) opens in a series-list
// window over its QUOBDataDocument, and command 10301 opens the workspace's "List of
// Series" (one window, brought to the front when it is open). Closing a data file window
// with changes asks first; the workspace list reloads after the series changed.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/qt/list_windows.h"
#include "app/quob_application.h"
#include "datawindows/data_document.h"
#include "framework/menus/tool_button.h"

namespace quob::datawindows {
class QUOBDataDocument;
}

namespace quob::app::qt {

class DesktopDataWindows;

//! A series list's window: the frame's commands go to its list.
class DataWindowDocument : public ListWindowDocument {
 public:
  DataWindowDocument(DesktopListWindows& lists, DesktopDataWindows& data) : ListWindowDocument(lists), data_(data) {}
  //! The list the view shows (null before the view is set).
  datawindows::EDataDocument* List() const;
  datawindows::QUOBDataDocument* NativeFile() const;
  int DocumentKind() const override;
  //! A data file with changes asks "Save Changes Before Close?" first; Cancel keeps it.
  bool Close() override;
  bool Save() override;
  bool SaveAs() override;
  void Delete() override;
  void Undo() override;
  void Redo() override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void SelectAll() override;
  bool CanDelete() const override;
  bool CanCopy() const override { return HasSelection(); }
  bool CanCut() const override;
  bool CanPaste() const override;
  bool HasSelection() const override;
  bool HasEntries() const override;
  bool CanUndo() const override;
  bool CanRedo() const override;
  bool CanCopySpecial() const override { return HasSelection(); }
  //! "Copy Names Only" (10025).
  void CopySpecial() override;
  //! "Import..." (10009) and "Export..." (10008) through the file choosers.
  bool Merge() override;
  bool Export() override;
  //! "Reset List..." (10061): the filter and sort dialog.
  bool ChangeLayout() override;
  //! "Find..." (10031): the value search.
  void Find() override;
  //! The quick views 10062 to 10066 of the selection.
  bool OtherCommand(int command) override;
  //! The pop-up menu's "Series Redate..." (11001) and "Y2K Update" (11002).
  void WindowCommand(int command) override;
  //! The tool bar "EDataDoc" and its request codes.
  bool ToolBarSpec(framework::menus::ToolButton*& table, std::string& name) override;
  bool DoAction(int code) override;
  //! The pop-up menu of a right click on the list.
  int ContextMenu(framework::display::ZonePoint point) override;
  //! The series-list menu state with its texts ("Import...", "Reset List...", "Copy Names
  //! Only"), given back to the frame's texts when another window becomes active.
  void UpdateOwnMenus() override;
  void OnDeactivated(framework::EDocument* next) override;
  //! 516 and 517 (series or global names changed) mark the workspace list for a reload;
  //! 1027 refreshes the list and redraws it.
  void Notify(int code, long argument) override;
  void OnActivated() override;

 private:
  //! The list changed: shown again.
  void Redraw();
  //! A save moved the file to another name: the window's title follows.
  void Retitle();
  DesktopDataWindows& data_;
  framework::menus::ToolButton buttons_[15];
};

//! Fills the application's window opener for kind 101 and its series list command while it
//! lives (over the frame's list windows).
class DesktopDataWindows {
 public:
  DesktopDataWindows(QUOBAppl& application, DesktopListWindows& lists);
  ~DesktopDataWindows();
  DesktopDataWindows(const DesktopDataWindows&) = delete;
  DesktopDataWindows& operator=(const DesktopDataWindows&) = delete;

  //! A data file window loaded from the path, titled with its name and activated when show
  //! is set; false (after the file's alert) when it cannot be opened.
  bool OpenDataFile(const std::string& path, bool show);
  //! Opens the "List of Series" or brings its window to the front.
  void ShowSeriesList();
  //! "QUOBData Window" (10102): a new untitled native data file window, "noname%02d.quo".
  bool NewDataFile();
  //! What "Create Series (Data Editor)" (10404) opens: the desktop's new workspace series
  //! editor (set by the desktop's start).
  std::function<bool()> create_series;
  //! The workspace list's window (null when closed).
  DataWindowDocument* SeriesListWindow() const { return series_list_; }
  //! A window is closing (the series list's reference goes).
  void Closing(DataWindowDocument* document);
  //! Asks the frame for one refresh of every window (after series changed in a run).
  void PostRefresh();

 private:
  //! A data file window goes from the list of open files.
  void Forget(DataWindowDocument* document);
  QUOBAppl& application_;
  DesktopListWindows& lists_;
  std::function<bool(const std::string&, int, bool)> kept_opener_;
  DataWindowDocument* series_list_ = nullptr;
  std::vector<DataWindowDocument*> files_;  //!< the open native data file windows
  std::shared_ptr<bool> refresh_posted_ = std::make_shared<bool>(false);
};

}  // namespace quob::app::qt

// The data manager's data-file windows: each QUOBFileDocument in a series-list view inside
// a document window of the frame's MDI area, and the data manager's commands on them.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "datamanager/quob_file_document.h"
#include "datamanager/quobdata_application.h"
#include "datamanager/qt/series_editor_windows.h"
#include "datawindows/qt/list_lines_view.h"
#include "framework/document.h"
#include "framework/qt/qt_window_system.h"

namespace quob::datamanager::qt {

class DataFileWindows;

//! A data-file window as the frame's documents know it: the Edit commands go to its list.
class FileWindow : public framework::EDocument {
 public:
  FileWindow(DataFileWindows& windows, datawindows::qt::ListLinesView* view, QUOBFileDocument& file)
      : owner_(windows), view_(view), file_(file) {}
  QUOBFileDocument& File() const { return file_; }
  datawindows::qt::ListLinesView* View() const { return view_; }
  int DocumentKind() const override { return kNativeDataCode; }
  //! A file with changes asks "Save Changes Before Close?" first; Cancel keeps it.
  bool Close() override;
  bool Save() override;
  bool SaveAs() override;
  void Undo() override;
  void Redo() override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void Delete() override;
  void SelectAll() override;
  bool HasSelection() const override { return file_.SelectedCountOfLines() > 0; }
  bool HasEntries() const override { return file_.ShownCount() > 0; }
  bool CanUndo() const override { return file_.CanUndo(); }
  bool CanRedo() const override { return file_.CanRedo(); }
  void Notify(int code, long argument) override;
  void OnActivated() override { file_.Activate(); }
  //! Shows the list again and follows a new file name in the title.
  void Redraw();

 private:
  DataFileWindows& owner_;
  datawindows::qt::ListLinesView* view_;
  QUOBFileDocument& file_;
};

//! Fills the application's data-file hooks while it lives.
class DataFileWindows {
 public:
  DataFileWindows(QUOBDataAppl& application, framework::qt::QtWindowSystem& windows);
  ~DataFileWindows();
  DataFileWindows(const DataFileWindows&) = delete;
  DataFileWindows& operator=(const DataFileWindows&) = delete;

  //! A window on the file (activated when asked); false after the file's alert.
  bool OpenFile(const std::string& path, bool activate);
  //! New: an untitled window "noname%02d.quo".
  bool NewWindow();
  //! Open: the chooser "Open QUOB File"; the file goes to the recent files.
  bool OpenWithDialog();
  //! The data manager's commands on the windows; false: not one of them.
  bool DoCommand(int command);
  //! The window of the data file activated last (null when none is open).
  FileWindow* Current() const;
  //! The frame closed the window: it is deleted once the close returned.
  void Closed(FileWindow* window);
  std::size_t Count() const { return shown_.size(); }
  SeriesEditorWindows& Editors() { return *editors_; }

 private:
  bool Show(std::unique_ptr<QUOBFileDocument> file, bool activate);
  QUOBDataAppl& application_;
  framework::qt::QtWindowSystem& windows_;
  std::map<FileWindow*, std::unique_ptr<FileWindow>> shown_;
  std::unique_ptr<SeriesEditorWindows> editors_;  //!< over the windows' lists: goes first
};

}  // namespace quob::datamanager::qt

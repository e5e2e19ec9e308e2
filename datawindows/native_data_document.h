// The native data file window: a series list over one native file, edited in place and
// written back on Save through a new file renamed over the old one; Save As, and Copy and
// Paste between windows through a private temporary native file.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "datafiles/native_file.h"
#include "datawindows/data_document.h"
#include "runtime/units/unit.h"

namespace quob::datawindows {

// Access states of the file.
inline constexpr int kAccessNone = 0;
inline constexpr int kAccessReadOnly = 1;
inline constexpr int kAccessUpdate = 2;
inline constexpr int kAccessFailed = -1;

class QUOBDataDocument : public EDataDocument {
 public:
  QUOBDataDocument();
  ~QUOBDataDocument() override;

  //! A new untitled window named "noname%02d.quo" from the process-wide counter.
  void NewUntitled();
  //! Opens a file by path (relative to the current folder): for update when possible, else
  //! read-only with the alert "File is Read-Only"; false (alert) when it cannot be opened or
  //! is not a native file, the window then keeps what it showed.
  bool LoadFile(const char* path);
  //! Writes the changes into the window's file (path: the file of an untitled window; null
  //! leaves an untitled window unsaved). The file is rebuilt beside the old one and renamed
  //! over it; a failure keeps the file, the list, its flags and its undo steps as they were.
  bool Save(const char* path = nullptr);
  //! Writes the selected lines, else every shown line, into a new file. The window moves to
  //! the new file only when it held every item of the window: with a selection or under a
  //! filter the window stays on its own file.
  bool SaveAs(const char* path);
  //! Open with the chooser "Open QUOB File"; false when cancelled or not opened.
  bool OpenWithDialog();
  //! Save, an untitled window asking for its file with the chooser "Save As".
  bool SaveCommand();
  //! Save As with the chooser "Save As"; false when cancelled.
  bool SaveAsCommand();
  //! Writes the selected lines (else every shown line) into a native file; true when the
  //! whole shown list was written.
  bool WriteSeriesFile(const char* path);
  //! Copy: the selection into the process's copy file (a new private temporary file; the
  //! one before is removed).
  bool Copy();
  //! Cut: Copy, then delete.
  void Cut();
  //! Paste: every series of the copy file stored into this list ("Paste").
  bool Paste();
  //! Whether Paste has a copy file to read.
  static bool HasCopyFile();
  //! The copy file's path ("" when none).
  static const std::string& CopyFilePath();
  //! Removes the copy file (at the end of the run, or when its last window closes).
  static void RemoveCopyFile();
  //! The start of the copy file's name, which tells the programs' copy files apart
  //! ("QUOB for Windows" until set).
  static void SetCopyFilePrefix(const char* prefix);
  //! Whether the window may close: with changes, "%s\nSave Changes Before Close?" (Yes
  //! saves and closes when the save succeeds, No closes, Cancel keeps the window).
  bool CloseRequest();
  //! Closes the window's file; the copy file goes once no data window is left.
  void Close();

  const std::string& Path() const { return path_; }
  const std::string& Title() const { return title_; }
  int Access() const { return access_; }
  bool Untitled() const { return untitled_; }

  bool CanAcceptDrop() const override { return !IsReadOnly(); }
  void AdjustMenuState(std::vector<MenuCommandState>& states) const override;
  void CopyCommand() override { Copy(); }
  bool LoadItems() override;
  void FetchValues(std::int64_t key, std::int64_t n, double* out) override;

  //! Called whenever the window's file name is set (the desktop binds the unit DATA there).
  static void SetFileNameHook(void (*hook)(const char* path));
  //! The data-file window activated last (null when none).
  static QUOBDataDocument* Current();
  void Activate();

 private:
  bool OpenOnPath(const std::string& path);
  void WriteChanges();
  void FileNameChanged();
  datafiles::QUOBCore core_;
  runtime::UNIT* unit_ = nullptr;  //!< the window's file (owned)
  std::string path_;
  std::string title_;
  int access_ = kAccessNone;
  bool untitled_ = false;
};

//! Reads every series of an open native core into a list through StoreSeries.
void MergeNativeFile(EDataDocument& list, const char* path);

//! Writes the selected series of any list (every shown one without a selection) as a
//! native data file; true when the whole list was written.
bool WriteListSeriesFile(EDataDocument& list, const char* path);
//! Copy: the selected series of any list into the copy file that Paste of a data file
//! window reads; false when the file cannot be made (alert).
bool CopyListSeries(EDataDocument& list);

}  // namespace quob::datawindows

// The recently-used file and folder lists, their stored values and their menu texts.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "runtime/settings/settings_file.h"

namespace quob::framework {

inline constexpr std::size_t kRecentLimit = 9;       //!< entries kept in each list
inline constexpr int kFirstRecentFileCommand = 25001;
inline constexpr int kFirstRecentFolderCommand = 26001;

//! One recent file: its whole path and its file-type code.
struct RecentFile {
  std::string path;
  int code = 0;
  bool operator==(const RecentFile&) const = default;
};

class EMRUManager;

//! The two submenus that show the recent lists.
class RecentMenuView {
 public:
  virtual ~RecentMenuView() = default;
  virtual void ShowRecentFiles(const EMRUManager& lists) = 0;
  virtual void ShowRecentFolders(const EMRUManager& lists) = 0;
};

//! The recent lists, most recent first (a mix-in of the application object).
class EMRUManager {
 public:
  virtual ~EMRUManager() = default;

  //! The submenus rebuilt by BuildFileMenu and BuildFolderMenu (none headless).
  void SetRecentMenuView(RecentMenuView* view) { view_ = view; }

  //! Opens a file of the list in a window of its kind; the framework's answer is false.
  virtual bool OpenRecent(const std::string& path, int code);
  //! Rebuilds the recent-files submenu.
  virtual void BuildFileMenu() {
    if (view_) view_->ShowRecentFiles(*this);
  }
  //! Rebuilds the recent-folders submenu.
  virtual void BuildFolderMenu() {
    if (view_) view_->ShowRecentFolders(*this);
  }

  //! Puts the file at the top (an entry of the same path moves up and takes the code).
  void AddFile(const std::string& path, int code);
  //! index -1: the folder goes to the top; otherwise it is stored at that index, the list
  //! growing as needed, without reordering or menu rebuild. A trailing '/' is dropped unless
  //! the folder is "/".
  void AddFolder(const std::string& path, int index = -1);
  //! Stores a file at index i, growing the list.
  void SetFile(const std::string& path, int code, std::size_t i);
  //! Entry i, or false when i is not below the count.
  bool GetFile(std::size_t i, RecentFile& entry) const;
  bool GetFolder(std::size_t i, std::string& folder) const;
  std::size_t FileCount() const { return files_.size(); }
  std::size_t FolderCount() const { return folders_.size(); }

  //! Opens entry i with OpenRecent; an index at or beyond the count does nothing (false).
  bool OpenRecentFile(std::size_t i);
  //! Entry i becomes the current folder and goes to the top; beyond the count nothing.
  bool SelectFolder(std::size_t i);
  //! The path becomes the current folder (the setting PATH) and goes to the top.
  void SetCurrentFolder(const std::string& path);

  //! Writes "MRU<n>=code,path" and "MRUDIR<n>=0,path" for every entry.
  void SaveMRUToRegistry(runtime::SettingsFile& file) const;
  //! Reads the values written by SaveMRUToRegistry; a missing number leaves an empty entry
  //! when a later number is present, and then rebuilds both submenus.
  void LoadMRUFromRegistry(const runtime::SettingsFile& file);

  //! The text of menu item i: "&<i+1> <path>".
  static std::string MenuItemText(std::size_t i, const std::string& path);
  //! What a folder is stored as: without its trailing '/' unless it is "/".
  static std::string NormalFolder(const std::string& path);

 private:
  std::vector<RecentFile> files_;
  std::vector<std::string> folders_;
  RecentMenuView* view_ = nullptr;
};

}  // namespace quob::framework

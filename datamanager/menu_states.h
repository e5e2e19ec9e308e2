// The data manager's menu states as a model: command -> enabled, computed from the windows
// that are open and the active data-file window's selection; the frame's actions follow it.
#pragma once
#include <map>

namespace quob::datamanager {

//! What the menu rules read from the active data-file window.
struct FileWindowState {
  bool selected = false;       //!< at least one line is selected
  bool writable = false;       //!< the file is not read-only
  bool has_scatter_x = false;  //!< Set X for Scatter was used in this window
};

class MenuStates {
 public:
  //! Whether the command's item is usable; an item no rule touched is.
  bool Enabled(int command) const;
  void Set(int command, bool enabled);
  //! Greys every data-document command: 10101, Export, Import, Series and Graphics but
  //! Set Labels and Set Types.
  void UpdateMenus();
  //! The application's rules, with or without document windows.
  void EnableFileMenu(bool windows_present);
  //! The data-file window's rules, over the application's.
  void FileDocumentMenus(const FileWindowState& window);

 private:
  void SetRange(int first, int last, bool enabled);
  std::map<int, bool> enabled_;
};

//! The whole menu: the application's rules, then the active window's when it is a data
//! file (null: no data-file window is active).
MenuStates ComputeMenuStates(bool windows_present, const FileWindowState* active_file);

}  // namespace quob::datamanager

// The data manager's application object: no interpreter, no settings of its own; the
// command line's files, the recent lists in QUOBDATA.conf, the menu dispatch and states.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "datamanager/menu_states.h"
#include "framework/application.h"

namespace quob::datamanager {

inline constexpr const char* kDataManagerTitle = "QUOBData 11.0";
inline constexpr const char* kDataManagerHelpFile = "quobdatahelp.chm";
inline constexpr const char* kCopyFilePrefix = "QUOBData";
inline constexpr int kNativeDataCode = 101;

class QUOBDataAppl : public framework::EApplication {
 public:
  explicit QUOBDataAppl(const char* program_path = nullptr);
  ~QUOBDataAppl() override;

  //! The message file (its texts read "Unassigned %d" without it), the recent lists from the
  //! settings file, the PRINTER unit, and every error text in the alert box from then on.
  void StartUp(const std::string& settings_path);
  //! Reports each switch ("Unrecognizable Option %s\n") and opens each file, names as given;
  //! then the top window is activated. Answers false: the loop follows.
  bool OpenCommandLineFiles();
  //! Opens a file as a native data file whatever the code; true when it opened.
  bool OpenFile(const std::string& path, int code) override;
  bool OpenFile(const std::string& path, int code, bool activate);
  bool OpenRecent(const std::string& path, int code) override;
  //! Opens dropped files (names as given) inside the error path.
  void DropFiles(const std::vector<std::string>& paths);
  //! The data manager's commands, then the framework's; an error runs the error path.
  bool DoCommand(int command) override;
  //! The states the menus show now (the frame's actions follow them).
  MenuStates CurrentMenuStates();
  void UpdateMenus() override;
  void About() override;
  //! Writes the recent lists (MRU%d and MRUDIR%d only) into the settings file.
  void Shutdown() override;
  //! The recent lists' save: false when the settings file cannot be written.
  bool SaveRecentLists() const;

  // Filled by the desktop while its windows live.
  //! Opens the path in a data-file window (activated when asked); false after its alert.
  std::function<bool(const std::string& path, bool activate)> open_data_file;
  //! A command on the data-file windows (New, Open, the Series and Graphics commands);
  //! false: not one of theirs.
  std::function<bool(int command)> data_command;
  //! The active data-file window's state for the menu rules (none: no data file active).
  std::function<std::optional<FileWindowState>()> active_file_state;
  //! Shows the states on the frame's actions.
  std::function<void(const MenuStates&)> show_menu_state;

 private:
  std::string settings_path_;
  bool shutdown_saved_ = false;
};

}  // namespace quob::datamanager

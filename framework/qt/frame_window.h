// The frame window: menus and keys from the resources, the tool bar and status bands,
// the MDI area, the recent submenus, and the close and end-of-session requests.
#pragma once
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QShortcut>
#include <QToolBar>
#include <map>
#include <string>
#include <vector>

#include "framework/application.h"
#include "framework/menu_resource.h"
#include "framework/qt/status_band.h"

namespace quob::framework::qt {

inline constexpr const char* kFrameTitle = "WinQUOB Pro (64-bit)";

//! One row of a menu table the program gives the frame: a popup (top-level or sub-menu)
//! is closed by its end row; an item shows its key beside the text.
struct FrameMenuRow {
  enum Kind { kPopup, kItem, kSeparator, kEnd };
  Kind kind = kItem;
  int command = 0;
  std::string text;
  std::string key;
};

//! The program's own menus and keys, built instead of the resources'.
struct FrameTables {
  std::vector<FrameMenuRow> menu;
  std::vector<Accelerator> keys;
};

//! The main window of the desktop.
class FrameWindow : public QMainWindow, public RecentMenuView {
 public:
  //! Builds the frame from the resources in the program folder's "resources/"; its menus
  //! and keys from the tables when they are given.
  FrameWindow(EApplication& application, const std::string& program_folder, const FrameTables* tables = nullptr);
  ~FrameWindow() override;

  QMdiArea* Mdi() const { return mdi_; }
  QToolBar* Tools() const { return tools_; }
  StatusBand* Status() const { return status_; }
  //! The menu item of a command, or null.
  QAction* ActionOf(int command) const;
  QMenu* RecentFilesMenu() const { return recent_files_; }
  QMenu* RecentFoldersMenu() const { return recent_folders_; }
  const std::vector<QShortcut*>& Shortcuts() const { return shortcuts_; }

  //! Shows the frame as the application's show command asks: minimised or maximised.
  void ShowAtStart();
  //! The desktop's end-of-session request: false cancels it.
  bool AnswerEndSession();

  void ShowRecentFiles(const EMRUManager& lists) override;
  void ShowRecentFolders(const EMRUManager& lists) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildMenus(const std::string& program_folder);
  void BuildMenus(const std::vector<FrameMenuRow>& rows);
  void BuildShortcuts(const std::vector<Accelerator>& keys);
  QAction* AddCommand(QMenu* menu, int command, const QString& text);
  void Rebuild(QMenu* menu, int first_command, const std::vector<std::string>& paths);

  EApplication& application_;
  QMdiArea* mdi_;
  QToolBar* tools_;
  StatusBand* status_;
  QMenu* recent_files_ = nullptr;
  QMenu* recent_folders_ = nullptr;
  std::map<int, QAction*> actions_;
  std::vector<QShortcut*> shortcuts_;
};

}  // namespace quob::framework::qt

// The frame's menu bar, tool bar, status text and drag hooks installed for the documents
// in one call, for the lifetime of the frame.
#pragma once
#include <QMenuBar>
#include <QToolBar>
#include <functional>
#include <string>

namespace quob::framework::menus::qt {

//! What the frame gives its menus: its actions by command, where the icons lie, the string
//! table of the tool tips (none: no tips), how a command runs, where the status text goes.
struct FrameMenuSetup {
  QMenuBar* menu_bar = nullptr;
  QToolBar* tool_bar = nullptr;
  std::function<QAction*(int)> action_of;
  std::string icon_folder;
  std::function<std::string(int)> string_table;
  std::function<void(int)> command;
  std::function<void(const std::string&)> status;
};

//! Installs the views as the documents' menu bar, tool bar, status text and drag hooks;
//! they are removed again when the owner (the frame) is destroyed.
void InstallFrameMenus(QObject* owner, FrameMenuSetup setup);

}  // namespace quob::framework::menus::qt

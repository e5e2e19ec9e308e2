// The frame's menu bar ("APPLICATIONMENU") and keys ("ApplAccTable"): tables the desktop
// builds its menus, actions and shortcuts from.
#pragma once
#include <span>

namespace quob::app {

enum MenuEntryKind { kPopup, kItem, kSeparator, kEnd };

//! One row of the menu table: a popup (top-level menu or sub-menu) is closed by its kEnd.
struct MenuEntry {
  MenuEntryKind kind;
  int command;               //!< the item's command; 0 for the other kinds
  const char* text;          //!< with its '&' mnemonic; null for separators and ends
  const char* button = nullptr;  //!< the tool-bar image of the command, if it has one
};

//! A key and the command it sends (Qt key-sequence names).
struct AcceleratorRow {
  const char* key;
  int command;
};

inline constexpr int kRecentFilesCommand = 10003;    //!< filled by the recent files 25001..25100
inline constexpr int kRecentFoldersCommand = 10014;  //!< filled by the recent folders 26001..26100
inline constexpr int kRestoreReportCommand = 10707;  //!< becomes the remembered reports 27000..27020

std::span<const MenuEntry> ApplicationMenu();
std::span<const AcceleratorRow> ApplAccTable();
//! The key of a command in ApplAccTable, or null.
const char* ShortcutOf(int command);
//! The text of a command's item, or null when the menu holds no such item.
const char* MenuTextOf(int command);
//! The text of the top-level popup that holds the command, or null.
const char* TopLevelMenuOf(int command);

}  // namespace quob::app

// The data manager's menu bar ("APPLICATIONMENU") and keys ("ApplAccTable"): tables its
// frame builds its menus, actions and shortcuts from.
#pragma once
#include <span>

namespace quob::datamanager {

enum MenuRowKind { kPopup, kItem, kSeparator, kEnd };

//! One row of the menu: a popup is closed by its kEnd row.
struct MenuRow {
  MenuRowKind kind;
  int command;       //!< the item's command; 0 for the other kinds
  const char* text;  //!< with its '&' mnemonic; null for separators and ends
};

//! A key (Qt key-sequence name) and the command it sends.
struct KeyRow {
  const char* key;
  int command;
};

std::span<const MenuRow> ApplicationMenu();
std::span<const KeyRow> ApplAccTable();
//! The key of a command, or null.
const char* KeyOf(int command);
//! The text of the top-level popup that holds the command, or null.
const char* PopupOf(int command);

}  // namespace quob::datamanager

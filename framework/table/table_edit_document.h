// A document window that is an editing table with its box in the band above the table:
// "Done" saves and closes it, and its context menu offers the copy and export commands.
#pragma once
#include <functional>
#include <span>

#include "framework/document.h"
#include "framework/table/table_edit.h"

namespace quob::framework::table {

//! One entry of a popup menu: its text and command (0: a separator), grey when not enabled.
struct MenuEntry {
  const char* text;
  int command;
  bool enabled = true;
};

//! The context menu of table documents: Copy, Copy->TeX, Select All, a separator, Export.
std::span<const MenuEntry> TableContextMenu();

//! Shows a popup menu at a screen point; the command chosen, 0 for none.
using PopupMenuRunner = std::function<int(std::span<const MenuEntry> entries, display::ZonePoint screen)>;
//! Installs the view's popup menu (none: every menu is dismissed).
void SetPopupMenuRunner(PopupMenuRunner runner);
//! Shows the menu at a screen point and sends the command chosen through the command
//! dispatch; the command, 0 for none.
int RunPopupMenu(std::span<const MenuEntry> entries, display::ZonePoint screen);

class ETableEditDocument : public virtual EDocument, public ETableEdit {
 public:
  explicit ETableEditDocument(bool done_button = false);

  //! Saves, then closes; a refused commit or a failed save keeps the window.
  void DoneAction() override;
  bool DoAction(int code) override { return HandleCode99(code); }
  int ContextMenu(display::ZonePoint point) override { return ShowContextMenu(point); }
  void OnActivated() override;

  //! Code 99 runs DoneAction; every code is answered as handled.
  bool HandleCode99(int code);
  //! The menu at a screen point; the command chosen goes through the command dispatch.
  int ShowContextMenu(display::ZonePoint screen);
};

}  // namespace quob::framework::table

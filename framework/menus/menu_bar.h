// The frame's menu bar as the documents change it: item texts, enabled and checked states
// by command, and the items of one popup together. The desktop installs its view; a run
// without one changes nothing.
#pragma once
#include <string>

namespace quob::framework::menus {

//! The menu bar of the frame, by command.
class MenuBar {
 public:
  virtual ~MenuBar() = default;
  //! Replaces an item's text; a byte 8 separates the label from its key name.
  virtual void SetItemText(int command, const std::string& text) = 0;
  virtual void EnableItem(int command, bool enable) = 0;
  virtual void CheckItem(int command, bool check) = 0;
  //! Enables or greys every item (not a submenu) of the popup holding the command, or of the
  //! popup at the position when no popup holds it.
  virtual void EnableSubMenuItems(int position, int command, bool enable) = 0;
  //! The same for the popup holding the command only.
  void EnableSubMenuItems(int command, bool enable) { EnableSubMenuItems(-1, command, enable); }
};

//! Installs the frame's menu bar (none: menu changes go nowhere).
void SetMenuBar(MenuBar* bar);
MenuBar* CurrentMenuBar();

}  // namespace quob::framework::menus

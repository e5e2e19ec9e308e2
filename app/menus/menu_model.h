// The headless state of the frame's menu: for each command of the menu table whether it
// is enabled and checked and what it reads, kept by the application's enabling rules.
// The desktop copies it onto its actions; the tests read it directly.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "app/menus/application_menu.h"

namespace quob::app {

//! What the rules of the menu update look at.
struct MenuInputs {
  bool input_window = false;       //!< an input window exists
  bool run_pending = false;        //!< a line or a selection of a run is still to be read
  bool runner_busy = false;        //!< the project runner is running items
  bool paste_and_execute = false;  //!< pasted text runs at once
  bool read_window = false;        //!< a window was read from by a run ("Show Last Error")
};

class MenuModel {
 public:
  //! Every item of the menu enabled, unchecked, with its table text.
  explicit MenuModel(std::span<const MenuEntry> menu = ApplicationMenu());

  //! The rules' answer and the command's landing: a command whose operation is not built
  //! yet stays grey whatever the rules say.
  bool Enabled(int command) const;
  //! The rules' answer alone.
  bool RuleEnabled(int command) const;
  bool Checked(int command) const;
  //! The item's text, or empty for a command the menu does not hold.
  std::string Text(int command) const;
  void Enable(int command, bool on);
  void Check(int command, bool on);
  void SetText(int command, std::string text);

  //! The document manager's notice: the first document window exists (1) or none (0).
  void SetWindowMenus(int flag, bool update_checks_enabled = false);
  //! The application's part of a menu refresh, before the active window adjusts its own.
  void UpdateMenus(const MenuInputs& inputs);

  //! The commands the rules enable, in menu order (each once).
  std::vector<int> RuleEnabledCommands() const;

 private:
  struct Item {
    int command;
    bool enabled = true;
    bool checked = false;
    std::string text;
    std::string top;   // the top-level popup's text
    bool plain;        // directly in its top-level popup, not in a sub-menu
  };
  Item* Find(int command);
  const Item* Find(int command) const;
  void EnableRange(int first, int last, bool on);

  std::vector<Item> items_;
};

//! True for the commands whose operation the program has; the others are greyed.
bool CommandLanded(int command);
//! The wizard and picker commands, greyed while no input window exists or a run is pending.
bool IsWizardCommand(int command);

}  // namespace quob::app

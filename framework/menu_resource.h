// The frame's menu and key descriptions: data files read once at start-up.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace quob::framework {

//! One item of a popup: a command with its text and key text, or a separator.
struct MenuItem {
  int command = 0;      //!< 0 for a separator
  std::string text;     //!< with its '&' mnemonic
  std::string key;      //!< the key shown beside the text, or empty
};

//! One top-level popup of the menu bar.
struct MenuPopup {
  std::string text;
  std::vector<MenuItem> items;
};

//! A key of the accelerator table and the command it sends.
struct Accelerator {
  std::string key;  //!< a key-sequence name such as "Ctrl+Shift+Z" or "F1"
  int command = 0;
};

//! The popups of a menu description ("POPUP", "ITEM", "SEPARATOR", "END"; '#' comments).
//! Lines of another form are skipped.
std::vector<MenuPopup> ParseMenuResource(std::string_view text);
//! The "key command" lines of an accelerator table.
std::vector<Accelerator> ParseAcceleratorTable(std::string_view text);
//! A resource file's text from the program's resources folder; empty when missing.
std::string ReadResource(const std::string& program_folder, const char* name);

}  // namespace quob::framework

// The menus a running program puts on the menu bar (USERMENU): a table of 8 menu records
// of at most 30 items, the ids of their items (30001 + 100 x menu + item), and the hooks
// through which the interpreter thread reaches them, each a request to the user-interface
// thread. A choice stores its key in "%MENUCHOICE" and releases the program's pause.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "app/menus/program_menu_command.h"

namespace quob::app {

inline constexpr int kProgramMenusFull = 5190;  //!< error: a ninth menu
inline constexpr int kProgramMenuItemsFull = 5191;  //!< error: a 31st item of one menu

//! The frame's menu bar as the program menus use it (the QMenuBar view, or a record headless).
class ProgramMenuBar {
 public:
  virtual ~ProgramMenuBar() = default;
  virtual int TopLevelCount() const = 0;
  virtual std::string TopLevelText(int position) const = 0;
  virtual void InsertMenu(int position, const std::string& title) = 0;
  virtual void RemoveMenu(int position) = 0;
  //! Appends to the pop-up at the position: an item with its command, or a separator (id 0).
  virtual void AppendItem(int position, int command, const std::string& text) = 0;
  virtual void AppendSeparator(int position) = 0;
  virtual void SetItemText(int command, const std::string& text) = 0;
  virtual void SetItemEnabled(int command, bool enabled) = 0;
  virtual void SetItemChecked(int command, bool checked) = 0;
  virtual void Redraw() = 0;
};

//! Results of the table's operations.
enum class MenuStatus { kDone, kMenusFull, kItemsFull, kNoMenu };

class ProgramMenuTable {
 public:
  explicit ProgramMenuTable(ProgramMenuBar& bar, ProgramMenuKeys& keys = GetProgramMenuKeys()) : bar_(bar), keys_(keys) {}

  MenuStatus Begin(const std::string& title, std::int64_t key);
  MenuStatus AddItem(std::int64_t key, const char* label);  //!< null label: a separator
  void ChangeItem(std::int64_t key, const char* label, std::int64_t enable, std::int64_t check);
  //! Draws the bar (when changed since) and answers whether any menu is counted.
  bool Show();
  //! Removes the menu with the key, or every menu (key 0); all removed releases a pause
  //! (answer true then).
  bool Remove(std::int64_t key);
  int Count() const { return count_; }
  int Position(int record) const { return records_[static_cast<std::size_t>(record)].position; }
  bool InUse(int record) const { return records_[static_cast<std::size_t>(record)].in_use; }

 private:
  struct Record {
    bool in_use = false;
    std::int64_t key = 0;
    int position = 0;
    int items = 0;
    std::array<std::int64_t, kProgramMenuItems> item_keys{};
  };
  int InsertionPosition() const;

  ProgramMenuBar& bar_;
  ProgramMenuKeys& keys_;
  std::array<Record, kProgramMenus> records_{};
  int count_ = 0;
  int current_ = -1;
  bool drawn_ = false;
};

//! Fills the USERMENU hooks over a table that lives as long as they are installed; each
//! call from the interpreter thread is a blocking request to the user-interface thread; a
//! ninth menu and a 31st item raise errors 5190 and 5191 on the interpreter thread.
void InstallProgramMenuHooks(ProgramMenuTable* table);

}  // namespace quob::app

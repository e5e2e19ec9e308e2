// The choices of the menus a running program adds to the menu bar: the key recorded for
// each item, and the command a choice sends, which hands the key to the program and
// releases its pause.
#pragma once
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>

namespace quob::app {

inline constexpr int kFirstProgramMenuCommand = 30001;  //!< menu m, item i: 30001 + 100 m + i
inline constexpr int kLastProgramMenuCommand = 31000;
inline constexpr int kProgramMenus = 8;       //!< menus 0..7 carry keys; later ones only release the pause
inline constexpr int kProgramMenuItems = 30;  //!< keys recorded per menu

//! The keys of the program menus' items (recorded on the program's side, read on the
//! user-interface thread).
class ProgramMenuKeys {
 public:
  //! Records the key of an item; false when the menu or item is out of range.
  bool Record(int menu, int item, std::int64_t key);
  std::optional<std::int64_t> Key(int menu, int item) const;
  void Clear(int menu);

 private:
  mutable std::mutex mutex_;
  std::array<std::array<std::optional<std::int64_t>, kProgramMenuItems>, kProgramMenus> keys_{};
};

ProgramMenuKeys& GetProgramMenuKeys();

inline bool IsProgramMenuCommand(int command) {
  return command >= kFirstProgramMenuCommand && command <= kLastProgramMenuCommand;
}

//! A program-menu choice: lowers the pause count when above 0 and, for menus 0 to 7,
//! stores the item's recorded key in "%MENUCHOICE". Always handled.
void DoProgramMenuCommand(int command, const ProgramMenuKeys& keys = GetProgramMenuKeys());

}  // namespace quob::app

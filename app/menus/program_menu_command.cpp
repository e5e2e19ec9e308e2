/*
 * Keeps the item keys of program menus in a locked table and turns a chosen command number back
 * into its key, which is stored for the program before its pause is lowered.
 */
#include "app/menus/program_menu_command.h"

#include "interpreter/reader/interpreter_state.h"
#include "language/reserved_variables.h"

namespace quob::app {

namespace {

bool InRange(int menu, int item) { return menu >= 0 && menu < kProgramMenus && item >= 0 && item < kProgramMenuItems; }

}  // namespace

bool ProgramMenuKeys::Record(int menu, int item, std::int64_t key) {
  if (!InRange(menu, item)) return false;
  std::lock_guard lock(mutex_);
  keys_[menu][item] = key;
  return true;
}

std::optional<std::int64_t> ProgramMenuKeys::Key(int menu, int item) const {
  if (!InRange(menu, item)) return std::nullopt;
  std::lock_guard lock(mutex_);
  return keys_[menu][item];
}

void ProgramMenuKeys::Clear(int menu) {
  if (menu < 0 || menu >= kProgramMenus) return;
  std::lock_guard lock(mutex_);
  keys_[menu].fill(std::nullopt);
}

ProgramMenuKeys& GetProgramMenuKeys() {
  static ProgramMenuKeys keys;
  return keys;
}

void DoProgramMenuCommand(int command, const ProgramMenuKeys& keys) {
  // Reverses the numbering: 30205 gives base 204, so menu 2, item 4. For 30801 the menu is 8, Key
  // finds nothing and only the pause is lowered.
  const int base = command - kFirstProgramMenuCommand;
  // The key is stored before the pause falls, so the program never resumes without it.
  if (const auto key = keys.Key(base / 100, base % 100)) language::SetReservedScalar("%MENUCHOICE", *key);
  std::atomic<int>& pause = interp::GetInterpreterState().pause_count;
  int count = pause.load();
  // A failed exchange reloads count, so the test against 0 is repeated and the count cannot go
  // negative.
  while (count > 0 && !pause.compare_exchange_weak(count, count - 1)) {
  }
}

}  // namespace quob::app

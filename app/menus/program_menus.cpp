/*
 * Lets a running program add its own menus to the menu bar. The interpreter's hooks carry each
 * request to the user-interface thread, where the installed ProgramMenuTable changes the bar and
 * its records together. A record's slot number fixes the command numbers of its items, while its
 * position says where the menu stands on the bar, and the two are independent. Item keys are also
 * written to the shared key table, from which a later choice is answered.
 */
#include "app/menus/program_menus.h"

#include <functional>

#include "app/runs/run_control.h"
#include "framework/application.h"
#include "framework/ui_request.h"
#include "interpreter/instructions/user_dialogs.h"
#include "interpreter/reader/interpreter_state.h"
#include "runtime/errors/error_report.h"

namespace quob::app {

namespace {

constexpr int kTitleRead = 40;  // characters of a menu-bar title looked at

// Record 1, item 2 gives 30001 + 100 + 2 = 30103, which DoProgramMenuCommand splits again.
int CommandOf(int record, int item) { return kFirstProgramMenuCommand + 100 * record + item; }

ProgramMenuTable* g_table = nullptr;

// The work captures the hooks' locals by reference, so the request has to block until it is done.
// Without an application object it runs directly on the calling thread.
void OnUi(const std::function<void()>& work) {
  if (framework::EApplication::Current() == nullptr) {
    work();
    return;
  }
  framework::SendUiRequest({work, framework::UiRequestMode::kBlocking});
}

void Raise(MenuStatus status) {
  if (status == MenuStatus::kMenusFull) runtime::ReportError(kProgramMenusFull, kProgramMenus);
  if (status == MenuStatus::kItemsFull) runtime::ReportError(kProgramMenuItemsFull, kProgramMenuItems);
}

void HookDefine(const char* title, std::int64_t key) {
  MenuStatus status = MenuStatus::kDone;
  const std::string text = title != nullptr ? title : "";
  OnUi([&] { status = g_table->Begin(text, key); });
  // Reported after OnUi has returned, so the error arises on the calling thread and not inside the
  // request.
  Raise(status);
}

void HookAdd(std::int64_t key, const char* label) {
  MenuStatus status = MenuStatus::kDone;
  const bool separator = label == nullptr;
  const std::string text = separator ? "" : label;
  OnUi([&] { status = g_table->AddItem(key, separator ? nullptr : text.c_str()); });
  Raise(status);
}

void HookModify(std::int64_t key, const char* label, std::int64_t enable, std::int64_t check) {
  const bool keep = label == nullptr;
  const std::string text = keep ? "" : label;
  OnUi([&] { g_table->ChangeItem(key, keep ? nullptr : text.c_str(), enable, check); });
}

void HookRun(const interp::OptionRecord*) {
  bool any = false;
  OnUi([&] { any = g_table->Show(); });
  // With no menu defined Show answers false and the program runs on instead of pausing.
  if (any) runs::PauseForUser();
}

void HookRemove(std::int64_t key) {
  bool released = false;
  OnUi([&] {
    released = g_table->Remove(key);
    if (released) runs::PauseReleased();
  });
}

}  // namespace

// New menus go before any untitled entries at the end of the bar. With "&File", "&Window" and ""
// the count is 3 and the result is 2.
int ProgramMenuTable::InsertionPosition() const {
  int position = bar_.TopLevelCount();
  while (position > 0 && bar_.TopLevelText(position - 1).substr(0, kTitleRead).empty()) --position;
  return position;
}

// Opens a menu for items: a known key rebuilds its menu at the same position, a new key takes a
// freed slot first and a fresh one only if none is free.
MenuStatus ProgramMenuTable::Begin(const std::string& title, std::int64_t key) {
  int found = -1;
  for (int r = 0; r < count_; ++r)
    if (records_[static_cast<std::size_t>(r)].in_use && records_[static_cast<std::size_t>(r)].key == key) found = r;
  if (found >= 0) {
    bar_.RemoveMenu(records_[static_cast<std::size_t>(found)].position);  // rebuilt in place
  } else {
    for (int r = 0; r < count_ && found < 0; ++r)
      if (!records_[static_cast<std::size_t>(r)].in_use) found = r;
    if (found < 0) {
      if (count_ >= kProgramMenus) return MenuStatus::kMenusFull;
      found = count_++;
    }
    records_[static_cast<std::size_t>(found)].position = InsertionPosition();
  }
  Record& record = records_[static_cast<std::size_t>(found)];
  current_ = found;
  record.in_use = true;
  record.key = key;
  record.items = 0;
  // The slot may have served another menu, whose keys must not answer for the new items.
  keys_.Clear(found);
  drawn_ = false;
  bar_.InsertMenu(record.position, title);
  return MenuStatus::kDone;
}

MenuStatus ProgramMenuTable::AddItem(std::int64_t key, const char* label) {
  if (current_ < 0) return MenuStatus::kNoMenu;
  Record& record = records_[static_cast<std::size_t>(current_)];
  if (record.items >= kProgramMenuItems) return MenuStatus::kItemsFull;
  if (label != nullptr) bar_.AppendItem(record.position, CommandOf(current_, record.items), label);
  else bar_.AppendSeparator(record.position);
  // A separator takes an item number too, so in record 0 a label, a separator and a label use
  // 30001, 30002 and 30003, and all count towards the limit.
  record.item_keys[static_cast<std::size_t>(record.items)] = key;
  keys_.Record(current_, record.items, key);
  ++record.items;
  return MenuStatus::kDone;
}

// Changes the first item with this key, in slot order. For both flags 2 means on, 1 means off, and
// other values leave the state as it is.
void ProgramMenuTable::ChangeItem(std::int64_t key, const char* label, std::int64_t enable, std::int64_t check) {
  for (int r = 0; r < count_; ++r) {
    const Record& record = records_[static_cast<std::size_t>(r)];
    if (!record.in_use) continue;
    for (int i = 0; i < record.items; ++i) {
      if (record.item_keys[static_cast<std::size_t>(i)] != key) continue;
      const int command = CommandOf(r, i);
      if (label != nullptr) bar_.SetItemText(command, label);
      if (enable == 2 || enable == 1) bar_.SetItemEnabled(command, enable == 2);
      if (check == 2 || check == 1) bar_.SetItemChecked(command, check == 2);
      return;
    }
  }
}

bool ProgramMenuTable::Show() {
  if (count_ == 0) return false;
  if (!drawn_) bar_.Redraw();
  drawn_ = true;
  return true;
}

// Key 0 removes all menus, resets the table and lowers the pause count; another key removes just
// its own menu and leaves the pause alone. With no slots in use yet, any key goes straight to the
// release.
bool ProgramMenuTable::Remove(std::int64_t key) {
  if (count_ > 0) {
    bool removed = false;
    for (int r = 0; r < count_; ++r) {
      Record& record = records_[static_cast<std::size_t>(r)];
      if (!record.in_use || (key != 0 && record.key != key)) continue;
      bar_.RemoveMenu(record.position);
      // Menus to the right move one place left: with menus at 2, 3 and 4, removing the first
      // leaves 2 and 3. Later removals in this loop rely on the corrected positions.
      for (Record& other : records_)
        if (other.in_use && other.position > record.position) --other.position;
      record.in_use = false;
      keys_.Clear(r);
      // Stops AddItem from adding to a menu that has left the bar.
      if (current_ == r) current_ = -1;
      removed = true;
    }
    if (removed) bar_.Redraw();
    if (key != 0) return false;
  }
  count_ = 0;
  current_ = -1;
  std::atomic<int>& pause = interp::GetInterpreterState().pause_count;
  int n = pause.load();
  while (n > 0 && !pause.compare_exchange_weak(n, n - 1)) {
  }
  return true;
}

// The hooks use g_table without a null test, so pointer and hooks are set and cleared together.
// The table is not owned and must outlive its installation.
void InstallProgramMenuHooks(ProgramMenuTable* table) {
  g_table = table;
  interp::UserDialogHooks& hooks = interp::GetUserDialogHooks();
  hooks.menu_define = table != nullptr ? &HookDefine : nullptr;
  hooks.menu_add_item = table != nullptr ? &HookAdd : nullptr;
  hooks.menu_modify_item = table != nullptr ? &HookModify : nullptr;
  hooks.menu_run = table != nullptr ? &HookRun : nullptr;
  hooks.menu_remove = table != nullptr ? &HookRemove : nullptr;
}

}  // namespace quob::app

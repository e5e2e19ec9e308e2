/*
 * Works out which menu commands are enabled from the open windows and the active data file. Each
 * pass first switches the window-dependent commands off through UpdateMenus, then switches on what
 * the situation allows. States are kept in a map where the last Set wins, so the order of the
 * calls matters. Popups are addressed by one command they contain, using the menu table.
 */
#include "datamanager/menu_states.h"

#include "datamanager/data_manager_menu.h"

namespace quob::datamanager {

namespace {
constexpr int kChangeLayoutDialog = 10101;
constexpr int kCompactExpand = 10406;
constexpr int kScatter = 10502;

// Every plain item of the top-level popup holding the command.
template <typename F>
void ForPopupOf(int command, F&& each) {
  // Comparing pointers is enough, since both texts come from the same table. A command outside the
  // menu gives null, which matches no item because the table opens with a popup.
  const char* popup = PopupOf(command);
  const char* current = nullptr;
  for (const MenuRow& row : ApplicationMenu()) {
    if (row.kind == kPopup) current = row.text;
    if (row.kind == kItem && current == popup) each(row.command);
  }
}
}  // namespace

// A command that was never set counts as enabled.
bool MenuStates::Enabled(int command) const {
  auto found = enabled_.find(command);
  return found == enabled_.end() || found->second;
}

void MenuStates::Set(int command, bool enabled) { enabled_[command] = enabled; }

void MenuStates::SetRange(int first, int last, bool enabled) {
  for (int command = first; command <= last; ++command) Set(command, enabled);
}

void MenuStates::UpdateMenus() {
  Set(kChangeLayoutDialog, false);
  SetRange(10301, 10309, false);
  SetRange(10201, 10211, false);
  SetRange(10401, 10410, false);
  SetRange(10501, 10505, false);
}

void MenuStates::EnableFileMenu(bool windows_present) {
  UpdateMenus();
  // 10023 stands for the whole Edit popup, and 10061 below for the View popup.
  ForPopupOf(10023, [&](int command) { Set(command, windows_present); });
  ForPopupOf(10061, [&](int command) { Set(command, windows_present); });
  for (int command : {10201, 10009, 10008, kChangeLayoutDialog, 10010}) Set(command, false);
  for (int command : {10004, 10002, 10011, 10001, 10012, 10013}) Set(command, true);
  for (int command : {10005, 10006, 10007, 10076}) Set(command, windows_present);
  SetRange(10071, 10075, windows_present);
}

// A writable window with no selection gets Import and 10404, but not 10401, which also needs a
// selection. Scatter needs a selection and a chosen X series.
void MenuStates::FileDocumentMenus(const FileWindowState& window) {
  const bool s = window.selected;
  const bool w = window.writable;
  UpdateMenus();
  Set(kChangeLayoutDialog, true);
  SetRange(10201, 10211, w);
  SetRange(10301, 10309, s);
  for (int command : {10401, 10402, 10407, 10408}) Set(command, s && w);
  Set(10404, w);
  for (int command : {10403, 10405, 10409, 10410, 10501, 10503, 10504, 10505}) Set(command, s);
  Set(kScatter, s && window.has_scatter_x);
  Set(kCompactExpand, false);
}

MenuStates ComputeMenuStates(bool windows_present, const FileWindowState* active_file) {
  MenuStates states;
  // This must come first: run after FileDocumentMenus, it would switch the file window's commands
  // off again.
  states.EnableFileMenu(windows_present);
  if (active_file != nullptr) states.FileDocumentMenus(*active_file);
  return states;
}

}  // namespace quob::datamanager

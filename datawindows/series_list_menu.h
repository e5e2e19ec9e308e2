// The menu state of a series list and the request codes of its tool bar.
#pragma once
#include <string>
#include <vector>

namespace quob::datawindows {

class EDataDocument;

//! One command's state: enabled, and a text when the list renames it (empty: unchanged).
struct MenuCommandState {
  int id = 0;
  bool enabled = false;
  std::string text;
};

//! The states every series list sets; a list kind then adjusts them (AdjustMenuState).
std::vector<MenuCommandState> SeriesListMenuState(const EDataDocument& list);
//! The state of one command in a state list (null when the list does not set it).
const MenuCommandState* FindCommand(const std::vector<MenuCommandState>& states, int id);
void SetCommand(std::vector<MenuCommandState>& states, int id, bool enabled, const char* text = nullptr);

//! Starts a quick view (command 10062 to 10066) of the list's selection; false when none.
using QuickViewStarter = bool (*)(EDataDocument& list, int command);
void SetQuickViewStarter(QuickViewStarter starter);

//! A request code of the tool bar (1 to 15); false for a code the list does not handle.
//! Codes 5, 6, 7, 9 and 10 do nothing in a read-only list.
bool SeriesListRequest(EDataDocument& list, int code);

}  // namespace quob::datawindows

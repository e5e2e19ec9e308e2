// The text of the frame's status bar, shown through a hook the desktop fills.
#pragma once
#include <functional>
#include <string>

namespace quob::framework::menus {

//! Installs the function that shows the status bar text (empty: the text goes nowhere).
void SetStatusTextHook(std::function<void(const std::string&)> hook);
void ShowStatusText(const std::string& text);

}  // namespace quob::framework::menus

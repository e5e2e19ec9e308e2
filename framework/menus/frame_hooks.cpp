// Where the documents find the frame's tool bar, menu bar and status text (the desktop
// installs them; a run without a display leaves them empty).
#include "framework/menus/menu_bar.h"
#include "framework/menus/status_text.h"
#include "framework/menus/tool_bar.h"

namespace quob::framework::menus {

namespace {
EToolBar* g_tool_bar = nullptr;
MenuBar* g_menu_bar = nullptr;
std::function<void(const std::string&)>& StatusHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}
}  // namespace

void SetToolBar(EToolBar* bar) { g_tool_bar = bar; }
EToolBar* CurrentToolBar() { return g_tool_bar; }
void SetMenuBar(MenuBar* bar) { g_menu_bar = bar; }
MenuBar* CurrentMenuBar() { return g_menu_bar; }
void SetStatusTextHook(std::function<void(const std::string&)> hook) { StatusHook() = std::move(hook); }
void ShowStatusText(const std::string& text) {
  if (StatusHook()) StatusHook()(text);
}

}  // namespace quob::framework::menus

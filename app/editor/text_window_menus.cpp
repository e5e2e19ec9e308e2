// The menu items a text window sets while it is the active window, and its tool bar
// buttons.
#include "app/editor/sci_text_document.h"
#include "framework/application.h"
#include "framework/menus/menu_bar.h"

namespace quob::editor {

namespace {
constexpr int kOpenCommand = 10002;
constexpr int kChangeLayout = 10061;
constexpr int kFirstViewCommand = 10062, kLastViewCommand = 10068;
}  // namespace

bool SciTextDocument::DoAction(int code) {
  if (DoWindowToolCommand(code)) return true;
  switch (code) {
    case 1:
      if (auto* app = framework::EApplication::Current()) return app->HandleCommand(kOpenCommand);
      return false;
    case 2: return Save();
    case 3: Print(); return true;
    case 4: Cut(); return true;
    case 5: Copy(); return true;
    case 6: Paste(); return true;
    case 7: Find(); return true;
    case 8: SelectAll(); return true;
    default: return false;
  }
}

void SciTextDocument::UpdateOwnMenus() {
  framework::menus::MenuBar* bar = framework::menus::CurrentMenuBar();
  if (bar == nullptr) return;
  // Properties, Find, Replace, new text window, Open, Close, Save, Save As, Print, Select All.
  for (int command : {10016, 10031, 10033, 10004, 10002, 10005, 10006, 10007, 10010, 10028})
    bar->EnableItem(command, true);
  const bool selected = HasSelection();
  for (int command : {10023, 10024, 10027}) bar->EnableItem(command, selected);
  bar->EnableItem(10026, CanPaste());
  bar->EnableItem(10032, last_search_found);
  bar->EnableItem(10025, false);
  bar->EnableItem(10008, false);
  for (int command = kFirstViewCommand; command <= kLastViewCommand; ++command) bar->EnableItem(command, false);
  bar->SetItemText(kChangeLayout, "Change Layout");
  bar->EnableItem(kChangeLayout, false);
}

}  // namespace quob::editor

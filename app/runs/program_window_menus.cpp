// The menu items a program window sets while it is active, and its right-click menu.
#include "app/runs/quob_text_document.h"
#include "framework/application.h"
#include "framework/menus/menu_bar.h"
#include "runtime/units/window_device.h"

namespace quob::app::runs {

namespace {
constexpr int kMergeCommand = 10009;
constexpr int kShowLastErrorCommand = 10201;
constexpr int kFirstRewrite = 10202, kLastRewrite = 10208;  // lower case, comments, indenting
constexpr int kClearMemoryCommand = 10105;
}  // namespace

// Sets the items from the window's state at the moment of the call, so it has to run again when
// the selection, the marker or the run state changes. The base class goes first, so the settings
// here win for any item both of them touch. Without a menu bar only the base class's part takes
// place.
void QUOBTextDocument::UpdateOwnMenus() {
  ETextDocument::UpdateOwnMenus();
  framework::menus::MenuBar* bar = framework::menus::CurrentMenuBar();
  if (bar == nullptr) return;
  bar->EnableItem(kMergeCommand, true);
  bar->SetItemText(kMergeCommand, "Merge...");
  bar->EnableItem(kShowLastErrorCommand, runtime::GetInterpreterWindowGlobals().reset_notice.load());
  const bool selected = HasSelection();
  // Every number from 10202 to 10208 is set, so a command added inside that range also depends on
  // a selection.
  for (int command = kFirstRewrite; command <= kLastRewrite; ++command) bar->EnableItem(command, selected);
  const bool marker = HasMarker();
  // A marker can be set at any time; going to it or selecting up to it needs one that exists.
  bar->EnableItem(10038, true);
  bar->EnableItem(10039, marker);
  bar->EnableItem(10037, marker);
  // Line, Line (Relative), Create New View, Use for Input, Use for Output.
  for (int command : {10041, 10042, 10701, 10702, 10703}) bar->EnableItem(command, true);
  bar->EnableItem(kClearMemoryCommand, runtime::GetRunState().interactive);
}

// Builds the list anew on each call, in display order, so the enabled states are those of the
// moment the menu opens. An entry without a third value keeps the struct's default, and command 0
// marks a separator.
std::vector<ContextMenuItem> QUOBTextDocument::ContextMenuItems() const {
  const bool selected = HasSelection();
  const bool marker = HasMarker();
  return {
      {10028, "Select All"},
      {10036, "Select to Top"},
      {10023, "Cut", selected},
      {10024, "Copy", selected},
      {10026, "Paste", CanPaste()},
      {10027, "Delete", selected},
      {10031, "Find"},
      {10007, "Save to File..."},
      {10038, "Set Marker"},
      {10039, "Goto Marker", marker},
      {10037, "Select to Marker", marker},
      {0, ""},
      {10303, "Insert Function"},
      {10302, "Insert Standard Variable"},
      {10304, "Insert User Variable"},
      {10203, "Format Comments"},
      {10206, "Indent Lines"},
      {10207, "Unindent Lines"},
      {10209, "Add Note"},
  };
}

}  // namespace quob::app::runs

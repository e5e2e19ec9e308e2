// The table document's action, menu and activation.
#include "framework/table/table_edit_document.h"

#include <utility>

#include "framework/application.h"

namespace quob::framework::table {
namespace {

constexpr MenuEntry kContextMenu[] = {
    {"Copy", 10024}, {"Copy->TeX", 10025}, {"Select All", 10028}, {"", 0}, {"Export", 10008}};

PopupMenuRunner& Runner() {
  static PopupMenuRunner runner;
  return runner;
}

}  // namespace

std::span<const MenuEntry> TableContextMenu() { return kContextMenu; }

void SetPopupMenuRunner(PopupMenuRunner runner) { Runner() = std::move(runner); }

// A false in_cell makes LayoutCells reserve the band above the table, so it has to be set before
// the first layout.
ETableEditDocument::ETableEditDocument(bool done_button) {
  in_cell = false;
  done_wanted = done_button;
}

void ETableEditDocument::DoneAction() {
  // The commit comes first so that the typed text is stored before Save runs.
  if (!CommitPending() || !Save()) return;
  Close();
}

bool ETableEditDocument::HandleCode99(int code) {
  if (code == kDoneAction) DoneAction();
  return true;
}

int RunPopupMenu(std::span<const MenuEntry> entries, display::ZonePoint screen) {
  // Without a runner the command is 0 and nothing is dispatched.
  const int command = Runner() ? Runner()(entries, screen) : 0;
  if (command != 0) {
    if (EApplication* app = EApplication::Current()) app->HandleCommand(command);
  }
  return command;
}

int ETableEditDocument::ShowContextMenu(display::ZonePoint screen) { return RunPopupMenu(TableContextMenu(), screen); }

void ETableEditDocument::OnActivated() {
  if (Box() != nullptr && box_focus) Box()->TakeFocus();
  // This undoes an earlier click into the box: after activation Left, Right, Home and End go to
  // the table again.
  arrows_navigate = true;
}

}  // namespace quob::framework::table

// The entries become actions carrying their commands; a separator entry a separator.
#include "framework/table/qt/table_popup_menu.h"

#include <QAction>
#include <QMenu>

#include "framework/table/table_edit_document.h"

namespace quob::framework::table::qt {

// Hands the table documents a runner that shows their entries in a modal QMenu at a screen point
// and returns the chosen command, or 0 when the menu is dismissed.
void InstallTablePopupMenu() {
  // A static initializer runs once, so the calls made by later table widgets change nothing.
  static const bool installed = [] {
    SetPopupMenuRunner([](std::span<const MenuEntry> entries, display::ZonePoint screen) {
      QMenu menu;
      for (const MenuEntry& entry : entries) {
        if (entry.command == 0) {
          menu.addSeparator();
          continue;
        }
        QAction* action = menu.addAction(QString::fromLatin1(entry.text));
        action->setData(entry.command);
        action->setEnabled(entry.enabled);
      }
      QAction* chosen = menu.exec(QPoint(screen.x, screen.y));
      return chosen != nullptr ? chosen->data().toInt() : 0;
    });
    return true;
  }();
  (void)installed;
}

}  // namespace quob::framework::table::qt

// Menu items by command on the frame's QMenuBar.
#include "framework/menus/qt/qt_menu_bar.h"

#include <QMenu>

namespace quob::framework::menus::qt {

// Carries the documents' menu changes to Qt's actions, found by command through action_of_; a
// command without an action changes nothing by itself. The lookup is called unchecked, so it must
// not be an empty function. The guarded bar pointer turns null when Qt destroys the menu bar.
QtMenuBar::QtMenuBar(QMenuBar* bar, std::function<QAction*(int)> action_of)
    : bar_(bar), action_of_(std::move(action_of)) {}

void QtMenuBar::SetItemText(int command, const std::string& text) {
  QAction* action = action_of_(command);
  if (!action) return;
  QString shown = QString::fromStdString(text);
  // Qt shows what follows a tab as the key: "Undo\bCtrl+Z" gets its key in the right column.
  shown.replace(QChar('\b'), QChar('\t'));
  action->setText(shown);
}

void QtMenuBar::EnableItem(int command, bool enable) {
  if (QAction* action = action_of_(command)) action->setEnabled(enable);
}

void QtMenuBar::CheckItem(int command, bool check) {
  QAction* action = action_of_(command);
  if (!action) return;
  // Comes first, since a check mark needs a checkable action.
  action->setCheckable(true);
  action->setChecked(check);
}

// Looks at the direct items of the top-level popups; an action in a nested submenu is not found.
QMenu* QtMenuBar::PopupHolding(QAction* action) const {
  if (!bar_ || !action) return nullptr;
  for (QAction* top : bar_->actions())
    if (QMenu* menu = top->menu(); menu && menu->actions().contains(action)) return menu;
  return nullptr;
}

void QtMenuBar::EnableSubMenuItems(int position, int command, bool enable) {
  if (!bar_) return;
  QMenu* popup = PopupHolding(action_of_(command));
  const QList<QAction*> tops = bar_->actions();
  // A position of -1, as the two-argument overload passes, rules out this fallback.
  if (!popup && position >= 0 && position < tops.size()) popup = tops[position]->menu();
  if (!popup) return;
  for (QAction* item : popup->actions())
    if (!item->menu() && !item->isSeparator()) item->setEnabled(enable);
}

}  // namespace quob::framework::menus::qt

#include "app/menus/qt/qt_program_menu_bar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace quob::app::qt {

QtProgramMenuBar::QtProgramMenuBar(QMenuBar* bar, std::function<void(int)> command)
    : bar_(bar), command_(std::move(command)) {}

int QtProgramMenuBar::TopLevelCount() const { return bar_ ? static_cast<int>(bar_->actions().size()) : 0; }

std::string QtProgramMenuBar::TopLevelText(int position) const {
  if (!bar_ || position < 0 || position >= TopLevelCount()) return {};
  return bar_->actions().at(position)->text().toStdString();
}

QMenu* QtProgramMenuBar::MenuAt(int position) const {
  if (!bar_ || position < 0 || position >= TopLevelCount()) return nullptr;
  return bar_->actions().at(position)->menu();
}

void QtProgramMenuBar::InsertMenu(int position, const std::string& title) {
  if (!bar_) return;
  auto* menu = new QMenu(QString::fromLatin1(title.c_str()), bar_);
  QAction* before = position < TopLevelCount() ? bar_->actions().at(position) : nullptr;
  bar_->insertMenu(before, menu);
}

void QtProgramMenuBar::RemoveMenu(int position) {
  QMenu* menu = MenuAt(position);
  if (menu == nullptr) return;
  for (auto it = items_.begin(); it != items_.end();) {
    if (!it->second || it->second->parent() == menu) it = items_.erase(it);
    else ++it;
  }
  bar_->removeAction(menu->menuAction());
  menu->deleteLater();
}

void QtProgramMenuBar::AppendItem(int position, int command, const std::string& text) {
  QMenu* menu = MenuAt(position);
  if (menu == nullptr) return;
  QAction* action = menu->addAction(QString::fromLatin1(text.c_str()));
  QObject::connect(action, &QAction::triggered, action, [this, command] {
    if (command_) command_(command);
  });
  items_[command] = action;
}

void QtProgramMenuBar::AppendSeparator(int position) {
  if (QMenu* menu = MenuAt(position)) menu->addSeparator();
}

QAction* QtProgramMenuBar::ItemAction(int command) const {
  const auto it = items_.find(command);
  return it != items_.end() ? it->second.data() : nullptr;
}

void QtProgramMenuBar::SetItemText(int command, const std::string& text) {
  if (QAction* action = ItemAction(command)) action->setText(QString::fromLatin1(text.c_str()));
}

void QtProgramMenuBar::SetItemEnabled(int command, bool enabled) {
  if (QAction* action = ItemAction(command)) action->setEnabled(enabled);
}

void QtProgramMenuBar::SetItemChecked(int command, bool checked) {
  if (QAction* action = ItemAction(command)) {
    action->setCheckable(true);
    action->setChecked(checked);
  }
}

void QtProgramMenuBar::Redraw() {
  if (bar_) bar_->update();
}

}  // namespace quob::app::qt

// Tool bar buttons as QActions with SVG icons and string-table tool tips.
#include "framework/menus/qt/qt_tool_bar_view.h"

#include <QFile>

namespace quob::framework::menus::qt {

namespace {
constexpr std::size_t kToolTipLength = 50;
}

QtToolBarView::QtToolBarView(QToolBar* bar, std::string icon_folder, std::function<std::string(int)> string_table,
                             std::function<void(int)> command)
    : bar_(bar),
      icon_folder_(std::move(icon_folder)),
      string_table_(std::move(string_table)),
      command_(std::move(command)) {}

void QtToolBarView::Clear() {
  if (bar_) bar_->clear();  // the actions are the tool bar's children and go with it
  actions_.clear();
}

void QtToolBarView::AddSeparator() {
  if (bar_) bar_->addSeparator();
}

QIcon QtToolBarView::IconOf(int image) {
  auto it = icons_.find(image);
  if (it != icons_.end()) return it->second;
  // An icon that fails to load leaves the button without an image.
  const QString path = QString::fromStdString(icon_folder_ + "/" + std::to_string(image) + ".svg");
  QIcon icon = QFile::exists(path) ? QIcon(path) : QIcon();
  icons_[image] = icon;
  return icon;
}

std::string QtToolBarView::TipOf(int text) const {
  std::string tip = string_table_ ? string_table_(text) : std::string();
  if (tip.size() > kToolTipLength) tip.resize(kToolTipLength);
  return tip;
}

void QtToolBarView::AddButton(int command, int image, int text, bool enabled) {
  if (!bar_) return;
  const std::string tip = TipOf(text);
  QAction* action = bar_->addAction(IconOf(image), QString::fromStdString(tip));
  action->setToolTip(QString::fromStdString(tip));
  action->setEnabled(enabled);
  QObject::connect(action, &QAction::triggered, action, [this, command] {
    if (command_) command_(command);
  });
  actions_[command] = action;
}

void QtToolBarView::SetButtonState(int command, int image, bool enabled) {
  QAction* action = ActionOf(command);
  if (!action) return;
  action->setIcon(IconOf(image));
  // A two-state button's tip follows its picture (the image id is also the tip's); an
  // image without a text of its own keeps the tip it has.
  if (const std::string tip = TipOf(image); !tip.empty()) {
    action->setText(QString::fromStdString(tip));
    action->setToolTip(QString::fromStdString(tip));
  }
  action->setEnabled(enabled);
}

QAction* QtToolBarView::ActionOf(int command) const {
  auto it = actions_.find(command);
  return it == actions_.end() ? nullptr : it->second;
}

}  // namespace quob::framework::menus::qt

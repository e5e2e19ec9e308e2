// The Window menu's list of open windows.
#include "framework/qt/mdi_window_menu.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace quob::framework::qt {

namespace {
constexpr int kListedWindows = 9;
}  // namespace

MdiWindowMenu::MdiWindowMenu(QMenu* menu, QMdiArea* area)
    : QObject(menu), menu_(menu), area_(area) {
  connect(menu_, &QMenu::aboutToShow, this, [this] { Rebuild(); });
}

// Runs on each aboutToShow, so titles, the check mark and the set of windows are current whenever
// the menu opens.
void MdiWindowMenu::Rebuild() {
  for (QAction* action : listed_) {
    menu_->removeAction(action);
    action->deleteLater();
  }
  listed_.clear();
  int number = 0;
  for (QMdiSubWindow* window : area_->subWindowList(QMdiArea::CreationOrder)) {
    if (!window->isVisible() && !window->isMinimized()) continue;
    if (number == kListedWindows) break;
    // The separator goes in with the first listed window, so an empty area adds none. The
    // increment also makes that window number 1.
    if (number++ == 0) listed_.push_back(menu_->addSeparator());
    QAction* item =
        menu_->addAction(QStringLiteral("&%1 %2").arg(number).arg(window->windowTitle()));
    item->setCheckable(true);
    item->setChecked(window == area_->activeSubWindow());
    // The window may be deleted while its item still exists; the guarded pointer then becomes null
    // and the choice does nothing.
    QPointer<QMdiSubWindow> target(window);
    connect(item, &QAction::triggered, this, [this, target] {
      if (!target) return;
      if (target->isMinimized()) target->showNormal();
      area_->setActiveSubWindow(target);
    });
    listed_.push_back(item);
  }
}

}  // namespace quob::framework::qt

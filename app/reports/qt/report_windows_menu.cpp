/*
 * Turns one existing menu item into a popup of remembered reports. Both the item's state and the
 * popup's entries are recomputed on aboutToShow, so neither needs telling when the list changes.
 */
#include "app/reports/qt/report_windows_menu.h"

#include <QAction>
#include <QMenu>
#include <utility>

#include "app/reports/remembered_reports.h"
#include "framework/qt/frame_window.h"

namespace quob::reports {
namespace {

constexpr int kRestoreReportItem = 10707;

}  // namespace

ReportWindowsMenu::ReportWindowsMenu(framework::qt::FrameWindow& frame, std::function<void(int command)> choose) {
  QAction* item = frame.ActionOf(kRestoreReportItem);
  // popup_ then stays null, which Popup and the destructor both accept.
  if (item == nullptr) return;
  popup_ = new QMenu(&frame);
  QMenu* popup = popup_;
  // The item stays a plain "Restore Report" until a report is remembered.
  const auto refresh_item = [item, popup] {
    const bool any = TheRememberedReports().Count() > 0;
    item->setMenu(any ? popup : nullptr);
    item->setText(any ? QStringLiteral("Report Windows") : QStringLiteral("Restore Report"));
    item->setEnabled(any);
  };
  refresh_item();
  // With popup as context object, these connections end when it is deleted, so refresh_item can't
  // use a dangling popup.
  for (QObject* holder : item->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(holder)) QObject::connect(menu, &QMenu::aboutToShow, popup, refresh_item);
  QObject::connect(popup, &QMenu::aboutToShow, popup, [popup, choose = std::move(choose)] {
    // Clearing deletes the actions the popup owns, and their connections with them.
    popup->clear();
    for (const ReportMenuItem& entry : TheRememberedReports().Menu()) {
      const int command = entry.command;
      QObject::connect(popup->addAction(QString::fromLatin1(entry.text.c_str())), &QAction::triggered, popup,
                       [choose, command] { choose(command); });
    }
  });
}

// The frame is the popup's parent and may have deleted it already; the QPointer is then null.
ReportWindowsMenu::~ReportWindowsMenu() { delete popup_.data(); }

}  // namespace quob::reports

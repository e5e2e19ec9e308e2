// The Window menu's "Restore Report" item as the "Report Windows" popup: the remembered
// reports, newest first, rebuilt each time the popup opens; a choice is its frame command.
#pragma once
#include <QMenu>
#include <QPointer>
#include <functional>

namespace quob::framework::qt {
class FrameWindow;
}

namespace quob::reports {

class ReportWindowsMenu {
 public:
  //! Nothing when the frame's menus have no "Restore Report" item. A choice goes to choose.
  ReportWindowsMenu(framework::qt::FrameWindow& frame, std::function<void(int command)> choose);
  ~ReportWindowsMenu();
  ReportWindowsMenu(const ReportWindowsMenu&) = delete;
  ReportWindowsMenu& operator=(const ReportWindowsMenu&) = delete;
  QMenu* Popup() const { return popup_; }

 private:
  QPointer<QMenu> popup_;
};

}  // namespace quob::reports

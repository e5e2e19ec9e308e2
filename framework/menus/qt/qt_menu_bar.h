// The frame's QMenuBar as the documents change it by command: texts (a byte 8 before the
// key name becomes Qt's tab), enabled and checked states, a popup's items together.
#pragma once
#include <QMenuBar>
#include <QPointer>

#include "framework/menus/menu_bar.h"

namespace quob::framework::menus::qt {

//! The menu bar model's view; commands are found in the actions' data or by the lookup.
class QtMenuBar : public MenuBar {
 public:
  //! action_of answers the QAction of a command (the frame keeps them), or null.
  QtMenuBar(QMenuBar* bar, std::function<QAction*(int)> action_of);
  void SetItemText(int command, const std::string& text) override;
  void EnableItem(int command, bool enable) override;
  void CheckItem(int command, bool check) override;
  using MenuBar::EnableSubMenuItems;
  void EnableSubMenuItems(int position, int command, bool enable) override;

 private:
  QMenu* PopupHolding(QAction* action) const;

  QPointer<QMenuBar> bar_;
  std::function<QAction*(int)> action_of_;
};

}  // namespace quob::framework::menus::qt

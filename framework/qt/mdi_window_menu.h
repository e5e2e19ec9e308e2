// The list of open document windows at the end of the Window menu.
#pragma once
#include <QMdiArea>
#include <QMenu>
#include <QObject>
#include <vector>

namespace quob::framework::qt {

//! Each time the menu opens, its last section lists the MDI area's windows in the order they
//! were made, numbered 1 to 9 with the active one checked; choosing one activates it.
class MdiWindowMenu : public QObject {
 public:
  MdiWindowMenu(QMenu* menu, QMdiArea* area);

 private:
  void Rebuild();

  QMenu* menu_;
  QMdiArea* area_;
  std::vector<QAction*> listed_;  //!< the separator and the window items last added
};

}  // namespace quob::framework::qt

// The program menus on the frame's QMenuBar: each program menu a QMenu inserted before the
// title-less entries at the end of the bar, each item a QAction that sends its command.
#pragma once
#include <QPointer>
#include <functional>
#include <map>

#include "app/menus/program_menus.h"

class QAction;
class QMenu;
class QMenuBar;

namespace quob::app::qt {

class QtProgramMenuBar final : public ProgramMenuBar {
 public:
  //! The bar outlives this object; command receives the id of a chosen item.
  QtProgramMenuBar(QMenuBar* bar, std::function<void(int)> command);
  int TopLevelCount() const override;
  std::string TopLevelText(int position) const override;
  void InsertMenu(int position, const std::string& title) override;
  void RemoveMenu(int position) override;
  void AppendItem(int position, int command, const std::string& text) override;
  void AppendSeparator(int position) override;
  void SetItemText(int command, const std::string& text) override;
  void SetItemEnabled(int command, bool enabled) override;
  void SetItemChecked(int command, bool checked) override;
  void Redraw() override;
  QAction* ItemAction(int command) const;

 private:
  QMenu* MenuAt(int position) const;
  QPointer<QMenuBar> bar_;
  std::function<void(int)> command_;
  std::map<int, QPointer<QAction>> items_;
};

}  // namespace quob::app::qt

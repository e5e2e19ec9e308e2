// The tool bar model's view on a QToolBar: one QAction a button, its SVG icon by image id
// and its tool tip from the string table; a press is the command of the frame.
#pragma once
#include <QAction>
#include <QPointer>
#include <QToolBar>
#include <functional>
#include <map>
#include <string>

#include "framework/menus/tool_bar.h"

namespace quob::framework::menus::qt {

//! The frame's tool bar as the model fills it.
class QtToolBarView : public ToolBarView {
 public:
  //! Icons are icon_folder/<id>.svg; tool tips come from the string table (at most 50
  //! characters); a pressed button calls command.
  QtToolBarView(QToolBar* bar, std::string icon_folder, std::function<std::string(int)> string_table,
                std::function<void(int)> command);

  void Clear() override;
  void AddSeparator() override;
  void AddButton(int command, int image, int text, bool enabled) override;
  //! The image's icon, and its tip when the string table has one.
  void SetButtonState(int command, int image, bool enabled) override;
  QAction* ActionOf(int command) const;  //!< the button of a command, or null

 private:
  QIcon IconOf(int image);
  std::string TipOf(int text) const;  //!< the string table's text, cut to 50 characters

  QPointer<QToolBar> bar_;
  std::string icon_folder_;
  std::function<std::string(int)> string_table_;
  std::function<void(int)> command_;
  std::map<int, QAction*> actions_;
  std::map<int, QIcon> icons_;  // loaded once, kept for the next documents
};

}  // namespace quob::framework::menus::qt

// The widget of a "DialogList" item: the dialog control widget drawing an attached list
// through the list's own display.
#pragma once
#include "framework/qt/dialog_control_widget.h"

namespace quob::framework::lists::qt {

class DialogListWidget : public framework::qt::DialogControlWidget {
 public:
  using DialogControlWidget::DialogControlWidget;

 protected:
  display::EDisplay* DisplayOf(dialogs::DialogItemControl& control) override;
};

//! Registers the "DialogList" class with the dialog view (once, user-interface thread).
void InstallListControls();

}  // namespace quob::framework::lists::qt

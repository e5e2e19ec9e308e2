// The widget of a "DialogTable" item: the dialog control widget drawing an attached table
// through the table's own display.
#pragma once
#include "framework/qt/dialog_control_widget.h"

namespace quob::framework::table::qt {

class DialogTableWidget : public framework::qt::DialogControlWidget {
 public:
  using DialogControlWidget::DialogControlWidget;

 protected:
  display::EDisplay* DisplayOf(dialogs::DialogItemControl& control) override;
};

//! Registers the "DialogTable" class with the dialog view (once, user-interface thread).
void InstallTableControls();

}  // namespace quob::framework::table::qt

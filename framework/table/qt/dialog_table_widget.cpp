// A table attached to the item draws with its display; anything else paints nothing.
#include "framework/table/qt/dialog_table_widget.h"

#include "framework/dialogs/qt/dialog_control_factory.h"
#include "framework/table/dialog_table.h"

namespace quob::framework::table::qt {

display::EDisplay* DialogTableWidget::DisplayOf(dialogs::DialogItemControl& control) {
  auto* table = dynamic_cast<DialogTable*>(&control);
  return table != nullptr ? &table->display : nullptr;
}

void InstallTableControls() {
  dialogs::qt::RegisterDialogControl("DialogTable", [](dialogs::EDialog& dialog, int id, QWidget* parent) -> QWidget* {
    return new DialogTableWidget(dialog, id, parent);
  });
}

}  // namespace quob::framework::table::qt

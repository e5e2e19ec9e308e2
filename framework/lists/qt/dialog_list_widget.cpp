// A list attached to the item draws with its display; anything else paints nothing.
#include "framework/lists/qt/dialog_list_widget.h"

#include "framework/dialogs/qt/dialog_control_factory.h"
#include "framework/lists/scroll_list.h"

namespace quob::framework::lists::qt {

display::EDisplay* DialogListWidget::DisplayOf(dialogs::DialogItemControl& control) {
  auto* list = dynamic_cast<EScrollList*>(&control);
  return list != nullptr ? &list->display : nullptr;
}

void InstallListControls() {
  dialogs::qt::RegisterDialogControl("DialogList", [](dialogs::EDialog& dialog, int id, QWidget* parent) -> QWidget* {
    return new DialogListWidget(dialog, id, parent);
  });
}

}  // namespace quob::framework::lists::qt

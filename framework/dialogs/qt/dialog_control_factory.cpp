// One table of factories by class name, with the folder tabs in it from the start.
#include "framework/dialogs/qt/dialog_control_factory.h"

#include <map>

#include "framework/dialogs/qt/folder_tabs_widget.h"

namespace quob::framework::dialogs::qt {
namespace {

std::map<std::string, DialogControlFactory>& Factories() {
  static std::map<std::string, DialogControlFactory> factories{
      {"FolderTabs", [](EDialog&, int, QWidget* parent) -> QWidget* { return new FolderTabsWidget(parent); }}};
  return factories;
}

}  // namespace

void RegisterDialogControl(const std::string& class_name, DialogControlFactory factory) {
  Factories()[class_name] = std::move(factory);
}

QWidget* MakeDialogControl(const std::string& class_name, EDialog& dialog, int id, QWidget* parent) {
  auto found = Factories().find(class_name);
  return found != Factories().end() && found->second ? found->second(dialog, id, parent) : nullptr;
}

}  // namespace quob::framework::dialogs::qt

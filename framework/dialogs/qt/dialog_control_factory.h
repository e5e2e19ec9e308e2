// The widgets of the framework's own item classes, made by class name: a library that
// brings a class's widget registers it once ("DialogList" by the lists' view, "DialogTable"
// by the table's); "FolderTabs" is built in. A class nobody registered gets the host's
// plain widget of the item's kind.
#pragma once
#include <QWidget>
#include <functional>
#include <string>

namespace quob::framework::dialogs {
class EDialog;
}

namespace quob::framework::dialogs::qt {

//! Makes the widget of an item: its dialog, its control identifier and the dialog window.
using DialogControlFactory = std::function<QWidget*(EDialog& dialog, int id, QWidget* parent)>;

//! Registers (or replaces) the factory of a class name (user-interface thread).
void RegisterDialogControl(const std::string& class_name, DialogControlFactory factory);
//! The widget of a registered class, or null.
QWidget* MakeDialogControl(const std::string& class_name, EDialog& dialog, int id, QWidget* parent);

}  // namespace quob::framework::dialogs::qt

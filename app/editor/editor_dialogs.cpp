/*
 * Runs the go-to, value-find and properties dialogs. Each run function registers the layouts,
 * builds a dialog object on the stack and shows it modally; OnInit fills the items, and Validate
 * decides whether OK may close the dialog. The go-to dialog does its work inside Validate, while
 * the value-find dialog only stores a number that its run function copies out after OK.
 */
#include "app/editor/editor_dialogs.h"

#include "app/editor/editor_dialog_descriptions.h"
#include "app/editor/go_to_line.h"
#include "app/editor/value_find.h"
#include "runtime/application_hooks.h"
#include "runtime/missing_value.h"

namespace quob::editor {

namespace fd = framework::dialogs;

namespace {
constexpr int kField = 4;  // the edit field of the go-to and value-find dialogs
}  // namespace

// The count of 4 matches the items in the registered layout and has to change with it. The
// document is held by reference and must outlive the dialog.
GotoDialogClass::GotoDialogClass(SciTextDocument& document, bool relative)
    : EDialog(kGotoDialog, 4), document_(document), relative_(relative) {}

void GotoDialogClass::OnInit() {
  SetItemText(3, GoToPrompt(document_, relative_));
  SetItemFocus(kField);
}

// The move itself is the range check: GoToLine either moves the caret and answers null, or leaves
// it alone and answers the message to show. The refused entry is then selected so that it can be
// typed over.
bool GotoDialogClass::Validate() {
  double value = 0;
  if (GetItemNumber(kField, value, fd::kNoNumberBound, fd::kNoNumberBound, true) != 0) return false;
  if (const char* refused = GoToLine(document_, static_cast<long>(value), relative_)) {
    runtime::AlertBox(refused);
    SelectItem(kField);
    return false;
  }
  return true;
}

ValueFindDialogClass::ValueFindDialogClass() : EDialog(kValueFindDialog, 5) {}

void ValueFindDialogClass::OnInit() { SetItemFocus(kField); }

// A nonzero answer from the number reader means that no number was accepted, hence the comparison
// with 0.
bool ValueFindDialogClass::Validate() {
  // "NA" is the missing value; anything else goes through the framework's number reader,
  // whose message keeps the dialog open.
  if (ReadFindValue(GetItemString(kField, 10), value) && !runtime::IsValidValue(value)) return true;
  return GetItemNumber(kField, value, fd::kNoNumberBound, fd::kNoNumberBound, true) == 0;
}

PropertiesDialogClass::PropertiesDialogClass(std::string name, std::string description, std::string path)
    : EDialog(kPropertiesDialog, 7), name_(std::move(name)), description_(std::move(description)), path_(std::move(path)) {}

void PropertiesDialogClass::OnInit() {
  SetItemText(3, name_);
  SetItemText(5, description_);
  SetItemText(7, path_);
  // Label and field are hidden together, so that no label stands without its field.
  ShowItem(6, !path_.empty());
  ShowItem(7, !path_.empty());
}

bool RunGoToDialog(SciTextDocument& document, bool relative) {
  RegisterEditorDialogDescriptions();
  GotoDialogClass dialog(document, relative);
  // By the time this answers true the caret has already moved, since Validate did it.
  return dialog.RunModal() == 1;
}

bool RunValueFindDialog(double& value) {
  RegisterEditorDialogDescriptions();
  ValueFindDialogClass dialog;
  // Returning before the assignment leaves the caller's value untouched on a cancel.
  if (dialog.RunModal() != 1) return false;
  value = dialog.value;
  return true;
}

void RunPropertiesDialog(const std::string& name, const std::string& description, const std::string& path) {
  RegisterEditorDialogDescriptions();
  PropertiesDialogClass dialog(name, description, path);
  dialog.RunModal();
}

}  // namespace quob::editor

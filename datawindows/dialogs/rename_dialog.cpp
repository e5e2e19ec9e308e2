/*
 * Edits the name and comment lines of one series item in place. OnInit copies the item into the
 * edit boxes, Validate parses the name into name_ and checks it against the list, and OnAccept
 * writes everything back. The item is untouched until OnAccept, which relies on Validate having
 * filled name_. Item and list are held by reference and pointer, so both must outlive the dialog.
 */
#include "datawindows/dialogs/rename_dialog.h"

#include "datawindows/data_document.h"
#include "datawindows/dialogs/description_item.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "runtime/application_hooks.h"

namespace quob::datawindows {
namespace {

namespace fd = framework::dialogs;
constexpr int kName = 4, kLine1 = 6, kLine2 = 8;

}  // namespace

void RegisterRenameDescription() {
  fd::DialogTemplate layout;
  layout.title = "Rename";
  layout.width = 300;
  layout.height = 90;
  const std::uint32_t edit = fd::kStyleTabStop | fd::kStyleBorder | fd::kStyleAutoScroll;
  layout.items = {
      DescriptionItem(fd::kPushButton, 1, fd::kStyleTabStop | fd::kStyleDefault, 180, 70, 50, 14, "OK"),
      DescriptionItem(fd::kPushButton, 2, fd::kStyleTabStop, 240, 70, 50, 14, "Cancel"),
      DescriptionItem(fd::kStaticText, 1003, 0, 10, 8, 60, 10, "Name"),
      DescriptionItem(fd::kEditBox, 1004, edit, 80, 6, 80, 12, ""),
      DescriptionItem(fd::kStaticText, 1005, 0, 10, 26, 60, 10, "Comment Line 1"),
      DescriptionItem(fd::kEditBox, 1006, edit, 80, 24, 210, 12, ""),
      DescriptionItem(fd::kStaticText, 1007, 0, 10, 44, 60, 10, "Comment Line 2"),
      DescriptionItem(fd::kEditBox, 1008, edit, 80, 42, 210, 12, ""),
  };
  fd::RegisterDialogTemplate("RenameDialog", layout);
}

RenameDialogClass::RenameDialogClass(SeriesListItem& item, const EDataDocument* list)
    : EDialog(std::string("RenameDialog"), 8), item_(item), list_(list) {}

void RenameDialogClass::OnInit() {
  SetItemText(kName, item_.name);
  // comment_count decides which lines are read; a line beyond it shows as empty.
  SetItemText(kLine1, item_.comment_count >= 1 ? item_.comments[0] : "");
  SetItemText(kLine2, item_.comment_count >= 2 ? item_.comments[1] : "");
  SelectItem(kName);
}

bool RenameDialogClass::Validate() {
  if (GetItemName(kName, name_, true) != 0) return false;
  // Without a list there is nothing to compare with, and a well-formed name is enough.
  if (list_ != nullptr) {
    const std::int64_t other = list_->FindByName(name_.c_str());
    // A match with the item's own key passes, so OK works when only the comments were changed.
    if (other > 0 && other != item_.key) {
      runtime::AlertBox("Series Already Exists");
      SelectItem(kName);
      return false;
    }
  }
  return true;
}

void RenameDialogClass::OnAccept() {
  item_.SetName(name_.c_str());
  // At most 80 characters are asked for per line.
  const std::string line1 = GetItemString(kLine1, 80), line2 = GetItemString(kLine2, 80);
  item_.SetComments(line1.c_str(), line2.c_str());
}

}  // namespace quob::datawindows

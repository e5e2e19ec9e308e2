/*
 * Asks for the lags of one label and hands them back through the caller's vector. Validate runs
 * the shared ReadLagItem on the edit field, which parses the text and leads the user to the faulty
 * token when that fails.
 */
#include "wizards/pick_lags_dialog.h"

#include "datawindows/dialogs/description_item.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "wizards/lag_list.h"

namespace quob::wizards {
namespace {

namespace fd = framework::dialogs;
using datawindows::DescriptionItem;

constexpr int kItems = 7;
// Item numbers are positions in layout.items counted from 1, so inserting or moving an entry there
// shifts them.
constexpr int kLabel = 4, kLags = 5;
constexpr std::size_t kLagTextLength = 256;

}  // namespace

void RegisterPickLagsDescription() {
  fd::DialogTemplate layout;
  layout.title = "Set Lags";
  layout.width = 200;
  layout.height = 85;
  layout.point_size = 10;
  const std::uint32_t tab = fd::kStyleTabStop;
  layout.items = {
      DescriptionItem(fd::kPushButton, 1, tab | fd::kStyleDefault, 80, 66, 50, 14, "OK"),
      DescriptionItem(fd::kPushButton, 2, tab, 140, 66, 50, 14, "Cancel"),
      DescriptionItem(fd::kStaticText, 1003, 0, 10, 8, 30, 10, "Lags of "),
      DescriptionItem(fd::kStaticText, 1004, 0, 40, 8, 150, 10, ""),
      DescriptionItem(fd::kEditBox, 1005, tab | fd::kStyleBorder, 10, 20, 180, 12, ""),
      DescriptionItem(fd::kStaticText, 1006, 0, 10, 36, 180, 10, "Use positive numbers for lags (for x(t-1), use 1)"),
      DescriptionItem(fd::kStaticText, 1007, 0, 10, 48, 180, 10, "You can use m TO n to show a range, like 1 TO 6"),
  };
  fd::RegisterDialogTemplate("PickLagsDialog", layout);
}

bool ReadLagItem(fd::EDialog& dialog, int item, std::vector<std::int64_t>& values) {
  std::size_t at = 0;
  if (ParseLagList(dialog.GetItemString(item, kLagTextLength), values, at)) return true;
  dialog.SetItemFocus(item);
  // Start and end of the selection are equal, which leaves a bare caret at the fault and selects
  // no text.
  dialog.SetItemSelection(item, static_cast<int>(at), static_cast<int>(at));
  return false;
}

// lags_ refers to the caller's vector, which must outlive the dialog.
PickLagsDialogClass::PickLagsDialogClass(std::string label, std::vector<std::int64_t>& lags)
    : EDialog(std::string("PickLagsDialog"), kItems), label_(std::move(label)), lags_(lags) {}

void PickLagsDialogClass::OnInit() {
  SetItemText(kLabel, label_);
  SetItemEmpty(kLags);
  SetItemFocus(kLags);
}

// Parsing writes straight into the caller's vector, with ranges still holding their kLagTo marker;
// ExpandLags has to follow before the values serve as lags.
bool PickLagsDialogClass::Validate() { return ReadLagItem(*this, kLags, lags_); }

}  // namespace quob::wizards

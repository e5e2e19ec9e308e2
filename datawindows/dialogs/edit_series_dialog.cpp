/*
 * Asks for the name of one series, typed or picked from a list. The list holds numeric keys only
 * and looks up the text when a line is drawn; a pick copies the name into the edit box. OK and a
 * double click both go through Validate, which reads the edit box into the name that
 * RunEditSeriesDialog returns.
 */
#include "datawindows/dialogs/edit_series_dialog.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "datawindows/dialogs/description_item.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "framework/selection/item_list.h"

namespace quob::datawindows {
namespace {

namespace fd = framework::dialogs;
// The items carry the ids 1004 and 1005 in the description below.
constexpr int kName = 4, kList = 5;
constexpr int kOneSelection = 2;  // one row; Enter and a double click accept

}  // namespace

void RegisterEditSeriesDescription() {
  fd::DialogTemplate layout;
  layout.title = "Edit Series";
  layout.width = 203;
  layout.height = 118;
  const std::uint32_t tab = fd::kStyleTabStop;
  layout.items = {
      DescriptionItem(fd::kPushButton, 1, tab | fd::kStyleDefault, 161, 40, 36, 16, "OK"),
      DescriptionItem(fd::kPushButton, 2, tab, 161, 70, 36, 16, "Cancel"),
      DescriptionItem(fd::kStaticText, 1003, 0, 29, 5, 74, 10, "Series To Edit"),
      DescriptionItem(fd::kEditBox, 1004, tab | fd::kStyleBorder | fd::kStyleAutoScroll, 80, 3, 100, 14, ""),
      DescriptionItem(fd::kListItem, 1005, tab | fd::kStyleBorder | fd::kStyleVScroll, 18, 19, 128, 86, ""),
  };
  fd::RegisterDialogTemplate(kEditSeriesDialog, layout);
}

DeditNameSelectList::DeditNameSelectList(const datafiles::Dedit& dedit)
    : DialogSelectList(kOneSelection, std::make_unique<framework::selection::EList>()), names_(dedit) {
  Items().Reserve(static_cast<std::int64_t>(names_.Count()), false);
  // Keys start at 1, which leaves key 0 to mean no series.
  for (std::size_t k = 0; k < names_.Count(); ++k) Items().AddItem(k + 1, true);
}

// Key 1 gives item 0; key 0 and keys past the count give "".
std::string DeditNameSelectList::NameOf(std::uint64_t key) const {
  return key >= 1 && key <= names_.Count() ? std::string(names_.Item(key - 1)) : std::string();
}

void DeditNameSelectList::GetLineText(std::uint64_t key, char* buffer) {
  const std::string name = NameOf(key);
  // A name too long for the line buffer is cut, with one character kept free for the closing zero.
  const std::size_t n = std::min(name.size(), static_cast<std::size_t>(framework::lists::kLineBufferSize) - 1);
  std::memcpy(buffer, name.data(), n);
  buffer[n] = 0;
}

EditSeriesDialogClass::EditSeriesDialogClass(const datafiles::Dedit& dedit)
    : EDialog(std::string(kEditSeriesDialog), 5), list_(dedit) {}

void EditSeriesDialogClass::OnInit() {
  AttachSelectList(kList, &list_);
  RefreshList(kList);
  SetItemText(kName, "");
  SelectItem(kName);
}

// Returns false only when the list was accepted and the name is valid. A single click leaves
// Accepted false, so Validate is not run and the dialog stays open.
bool EditSeriesDialogClass::ItemChanged(int item, int /*message*/, int /*code*/) {
  if (item != kList) return true;
  const std::string picked = list_.NameOf(FirstSelected(kList));
  // With nothing selected the name already typed is kept.
  if (!picked.empty()) SetItemText(kName, picked);
  // A double click (or Enter) in the list accepts a valid name now (false ends with OK).
  return !(list_.Accepted() && Validate());
}

// A result of 0 means that a name was read into name_; any other keeps the dialog open.
bool EditSeriesDialogClass::Validate() { return GetItemName(kName, name_, true) == 0; }

bool RunEditSeriesDialog(const datafiles::Dedit& dedit, std::string& name) {
  RegisterEditSeriesDescription();
  EditSeriesDialogClass dialog(dedit);
  // On Cancel the caller's name stays as it was.
  if (dialog.RunModal() != 1) return false;
  name = dialog.Name();
  return true;
}

}  // namespace quob::datawindows

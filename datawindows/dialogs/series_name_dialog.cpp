/*
 * Settles the name under which an imported series is stored. ImportSeriesName tries the names it
 * already has and opens the dialog only when none will do. The dialog takes either one typed name
 * or a list for this and the following series; the list goes to the shared ImportNameHandler,
 * where later calls find their entries by series number. The caller's name and the handler's list
 * change only in OnAccept, so cancelling leaves them as they were.
 */
#include "datawindows/dialogs/series_name_dialog.h"

#include <cctype>

#include "datawindows/dialogs/description_item.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "runtime/application_hooks.h"

namespace quob::datawindows {
namespace {

namespace fd = framework::dialogs;
constexpr int kOkForAll = 3, kNumber = 5, kSource = 7, kName = 9, kUseList = 10, kList = 12;

}  // namespace

void RegisterGetNameDescription() {
  fd::DialogTemplate layout;
  layout.title = "Series Name(s)";
  layout.width = 260;
  layout.height = 180;
  const std::uint32_t edit = fd::kStyleTabStop | fd::kStyleBorder | fd::kStyleAutoScroll;
  layout.items = {
      DescriptionItem(fd::kPushButton, 1, fd::kStyleTabStop | fd::kStyleDefault, 200, 8, 50, 14, "OK"),
      DescriptionItem(fd::kPushButton, 2, fd::kStyleTabStop, 200, 26, 50, 14, "Cancel"),
      DescriptionItem(fd::kPushButton, 1003, fd::kStyleTabStop, 200, 44, 50, 14, "OK for All"),
      DescriptionItem(fd::kStaticText, 1004, 0, 10, 8, 100, 10, "Selecting Name for Series"),
      DescriptionItem(fd::kStaticText, 1005, 0, 112, 8, 40, 10, ""),
      DescriptionItem(fd::kStaticText, 1006, 0, 10, 22, 100, 10, "Name on Source"),
      DescriptionItem(fd::kStaticText, 1007, 0, 112, 22, 80, 10, ""),
      DescriptionItem(fd::kStaticText, 1008, 0, 10, 38, 100, 10, "Name to Use"),
      DescriptionItem(fd::kEditBox, 1009, edit, 112, 36, 80, 12, ""),
      DescriptionItem(fd::kCheckBox, 1010, fd::kStyleTabStop, 10, 56, 100, 10, "Use List from Below"),
      DescriptionItem(fd::kPushButton, 1011, fd::kStyleTabStop, 112, 54, 80, 14, "Read Descriptor File"),
      DescriptionItem(fd::kEditBox, 1012, edit | fd::kStyleVScroll, 10, 74, 240, 96, ""),
  };
  fd::RegisterDialogTemplate("GetNameDialog", layout);
}

GetNameDialogClass::GetNameDialogClass(ImportNameHandler& handler, std::string& name, const std::string& source_name,
                                       int number, std::string message)
    : EDialog(std::string("GetNameDialog"), 12), handler_(handler), name_(name), source_name_(source_name),
      number_(number), message_(std::move(message)) {}

void GetNameDialogClass::OnInit() {
  PrintItem(kNumber, "%d", number_);
  SetItemText(kSource, source_name_.empty() ? "(none)" : source_name_);
  SetItemText(kName, name_);
  SelectItem(kName);
  SetCheck(kUseList, 0);
  // Shown once, after the items are filled, and then cleared.
  if (!message_.empty()) {
    runtime::AlertBox(message_.c_str());
    message_.clear();
  }
}

bool GetNameDialogClass::ItemChanged(int item, int, int) {
  // Entering text in the list ticks the box by itself, since otherwise OnAccept would ignore the
  // list. Emptying the list doesn't untick it.
  if (item == kList && GetCheck(kUseList) == 0 && !IsItemEmpty(kList)) SetCheck(kUseList, 1);
  if (item == kOkForAll) {
    // A refused name keeps the dialog open, and ok_for_all_ is set only after the check has
    // passed.
    if (!Validate()) return true;
    ok_for_all_ = true;
    return false;  // ends the dialog as accepted
  }
  return true;
}

bool GetNameDialogClass::Validate() {
  // With the list in use the single name is not looked at, so typed_ may be stale or empty;
  // OnAccept takes the same branch and doesn't read it.
  if (GetCheck(kUseList) != 0) return true;
  if (GetItemName(kName, typed_, true) != 0) return false;
  if (!handler_.CheckName(typed_)) {
    runtime::AlertBox(handler_.error_text.c_str());
    SelectItem(kName);
    return false;
  }
  return true;
}

void GetNameDialogClass::OnAccept() {
  if (GetCheck(kUseList) != 0) {
    // The list starts at the current series: "GDP, CPI" given at number 3 makes GDP entry 3 and
    // CPI entry 4. Entries before number_ are kept.
    handler_.TakeList(GetItemString(kList, 65000), number_);
    name_ = handler_.NameFor(number_);
  } else {
    name_ = typed_;
    // Pads the list with empty entries up to number_ - 1; with one entry and number_ 4, two are
    // added. The size test matters because TakeList would otherwise cut off names already listed
    // from number_ on.
    if (static_cast<int>(handler_.Names().size()) < number_) handler_.TakeList("", number_);
  }
  if (ok_for_all_) handler_.ok_for_all = true;
}

bool RunGetNameDialog(ImportNameHandler& handler, std::string& name, const std::string& source_name, int number,
                      const std::string& message) {
  GetNameDialogClass dialog(handler, name, source_name, number, message);
  return dialog.RunModal() == 1;
}

void MakeValidName(std::string& text) {
  std::string name;
  // "2020 GDP" becomes "_020_GDP": the first sign is replaced, not prefixed. As the first
  // character always yields one, the result is empty only for empty text. The cast to unsigned
  // char is needed because std::isalpha and std::isalnum are undefined for negative values.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (i == 0 && !std::isalpha(c) && c != '_' && c != '%') name += '_';  // the first sign replaced
    else if (c == ' ') name += '_';
    else if (std::isalnum(c) || c == '$' || c == '%' || c == '_') name += static_cast<char>(c);
  }
  text = name;
}

int ImportSeriesName(ImportNameHandler& handler, const char* given, int number, const char* file_title,
                     std::string& name) {
  // An empty given name counts as none, so the list entry is tried next and the file title last.
  std::string raw = given != nullptr && given[0] != '\0' ? given : handler.NameFor(number);
  if (raw.empty() && file_title != nullptr) raw = file_title;
  name = raw;
  MakeValidName(name);
  // A name CheckName refuses goes to the dialog just like an empty one, with the adjusted name as
  // the proposal.
  if (!name.empty() && handler.CheckName(name)) return 0;
  std::string chosen = name;
  if (!RunGetNameDialog(handler, chosen, given != nullptr ? given : "", number, "Shouldn't happen")) return 2;
  name = chosen;
  return 0;
}

}  // namespace quob::datawindows

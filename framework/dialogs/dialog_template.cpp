// Window classes and styles of the item kinds.
#include "framework/dialogs/dialog_template.h"

namespace quob::framework::dialogs {

// Two independent switches that turn an item kind's code into its window class name and its style
// bits, without keeping any state. A code without a case is a "Static" with no style bits.
const char* KindWindowClass(int kind) {
  switch (kind) {
    case kPushButton:
    case kCheckBox:
    case kRadioButton:
      return "Button";
    case kStaticText:
      return "Static";
    case kEditBox:
      return "Edit";
    case kComboEdit:
    case kDropDownList:
      return "ComboBox";
    case kListItem:
    case kListItem2:
      return "DialogList";
    case kTableItem:
      return "DialogTable";
    case kUpDown:
      return "UpDown";
    case kProgressBar:
      return "ProgressBar";
    default:
      return "Static";
  }
}

// A radio button has no case here, so it gets 0 and no tab stop, although it shares the "Button"
// class with the push button and the check box. As an example, kEditBox gives 2 + 1 + 16 = 19.
std::uint32_t KindStyle(int kind) {
  switch (kind) {
    case kPushButton:
    case kCheckBox:
      return kStyleTabStop;
    case kEditBox:
      return kStyleBorder | kStyleTabStop | kStyleAutoScroll;
    case kComboEdit:
      return kStyleVScroll | kStyleTabStop | kStyleDropDown;
    case kDropDownList:
      return kStyleVScroll | kStyleTabStop | kStyleDropDownList;
    case kListItem:
    case kListItem2:
      return kStyleVScroll | kStyleTabStop;
    case kTableItem:
      return kStyleHScroll | kStyleVScroll | kStyleTabStop;
    default:
      return 0;
  }
}

}  // namespace quob::framework::dialogs

// A dialog's layout as both backends read it: title, font, size and items, all in dialog
// units (a quarter of the font's average character width across, an eighth of its
// height down).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quob::framework::dialogs {

//! A rectangle in dialog units.
struct DialogRect {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const DialogRect&) const = default;
};

//! Item kinds; the codes are those the dialog instructions of the language use.
enum ItemKind : int {
  kPushButton = 4,
  kCheckBox = 5,
  kRadioButton = 6,
  kStaticText = 8,
  kEditBox = 16,
  kComboEdit = 4096,
  kDropDownList = 4352,
  kListItem = 5120,
  kTableItem = 5376,
  kUpDown = 5632,
  kListItem2 = 5888,
  kProgressBar = 7000,  //!< the progress box's bar (only in project-owned descriptions)
};

//! Style bits of an item as the views read them.
enum ItemStyle : std::uint32_t {
  kStyleTabStop = 1u << 0,
  kStyleBorder = 1u << 1,
  kStyleVScroll = 1u << 2,
  kStyleHScroll = 1u << 3,
  kStyleAutoScroll = 1u << 4,
  kStyleDropDown = 1u << 5,      //!< a combo box with an edit field
  kStyleDropDownList = 1u << 6,  //!< a combo box without one
  kStyleCentred = 1u << 7,       //!< text centred
  kStyleRight = 1u << 8,         //!< text right-aligned
  kStyleDefault = 1u << 9,       //!< the default push button
  kStyleSmooth = 1u << 10,       //!< a smooth progress bar
  kStyleReadOnly = 1u << 11,     //!< an edit field the user can read and select but not change
  kStyleMultiLine = 1u << 12,    //!< an edit field of several lines, Enter starting a new one
  kStyleMasked = 1u << 13,       //!< an edit field whose text shows as dots until the dialog unmasks it
  kStyleHeld = 1u << 14,         //!< a push button that also reports being pressed and let go
  kStyleIcon = 1u << 15,         //!< a static item showing the program's icon (its text names it)
};

//! One item of a template.
struct DialogItemTemplate {
  int kind = kStaticText;
  int id = 0;                //!< control identifier (1 OK, 2 Cancel, 1000 + item otherwise)
  std::string window_class;  //!< "Button", "Edit", "Static", "ComboBox", "DialogList", ...
  std::uint32_t style = 0;
  DialogRect rect;           //!< where the item lies
  std::string text;
};

//! A whole dialog.
struct DialogTemplate {
  std::string title;
  std::string font_face = "Tahoma";
  int point_size = 10;
  int width = 0;   //!< in dialog units
  int height = 0;  //!< in dialog units
  std::vector<DialogItemTemplate> items;
};

//! The window class and style of a kind.
const char* KindWindowClass(int kind);
std::uint32_t KindStyle(int kind);

}  // namespace quob::framework::dialogs

/*
 * Builds the layouts of five dialogs in code and registers each with the framework under the name
 * it is opened by. Small helpers supply the title and size, the OK and Cancel buttons and the
 * shared style sets; one function then fills the item lists and registers them one after another.
 * The order inside a list matters as much as the identifiers, because dialog code addresses items
 * by their place counted from 1, so inserting or moving an entry shifts what that code reads and
 * writes.
 */
#include "app/editor/editor_dialog_descriptions.h"

#include <cstdint>

#include "framework/dialogs/description_item.h"
#include "framework/dialogs/dialog_descriptions.h"

namespace quob::editor {

namespace fd = framework::dialogs;
using fd::DescriptionItem;

namespace {

constexpr std::uint32_t kTab = fd::kStyleTabStop;
constexpr std::uint32_t kEdit = fd::kStyleTabStop | fd::kStyleBorder | fd::kStyleAutoScroll;
constexpr std::uint32_t kCombo = fd::kStyleTabStop | fd::kStyleDropDown | fd::kStyleVScroll;

// Fills in only the title and size; the caller must assign the items before registering the
// layout.
fd::DialogTemplate Layout(const char* title, int width, int height) {
  fd::DialogTemplate layout;
  layout.title = title;
  layout.width = width;
  layout.height = height;
  return layout;
}

// Takes identifier 1 and the default style. It stands first in the lists below, so OK is item 1.
fd::DialogItemTemplate Ok(int x, int y) {
  return DescriptionItem(fd::kPushButton, 1, kTab | fd::kStyleDefault, x, y, 50, 14, "OK");
}
fd::DialogItemTemplate Cancel(int x, int y) { return DescriptionItem(fd::kPushButton, 2, kTab, x, y, 50, 14, "Cancel"); }

}  // namespace

void RegisterEditorDialogDescriptions() {
  fd::DialogTemplate search = Layout("Search String Parameters", 230, 110);
  // With the two buttons in front, the label is item 3 and the combo box item 4. Identifiers are
  // local to a dialog: 1005 is a radio button here but a label in the replace dialog.
  search.items = {
      Ok(110, 88), Cancel(170, 88),
      DescriptionItem(fd::kStaticText, 1003, 0, 10, 10, 60, 8, "Text to find:"),
      DescriptionItem(fd::kComboEdit, 1004, kCombo, 10, 20, 210, 60, ""),
      DescriptionItem(fd::kRadioButton, 1005, kTab, 10, 40, 70, 10, "File beginning"),
      DescriptionItem(fd::kRadioButton, 1006, kTab, 10, 52, 70, 10, "Forward"),
      DescriptionItem(fd::kRadioButton, 1007, kTab, 10, 64, 70, 10, "Backward"),
      DescriptionItem(fd::kCheckBox, 1008, kTab, 110, 40, 110, 10, "Case Sensitive?"),
      DescriptionItem(fd::kCheckBox, 1009, kTab, 110, 52, 110, 10, "Use Regular Expressions"),
  };
  fd::RegisterDialogTemplate(kSearchDialog, search);

  fd::DialogTemplate replace = Layout("Replace String Parameters", 230, 140);
  // The second label and combo box push the radio buttons to items 7 and 8 and the check boxes to
  // items 9 and 10, so item numbers from the search dialog cannot be reused here.
  replace.items = {
      Ok(110, 118), Cancel(170, 118),
      DescriptionItem(fd::kStaticText, 1003, 0, 10, 10, 60, 8, "Text to find:"),
      DescriptionItem(fd::kComboEdit, 1004, kCombo, 10, 20, 210, 60, ""),
      DescriptionItem(fd::kStaticText, 1005, 0, 10, 38, 60, 8, "Replace with:"),
      DescriptionItem(fd::kComboEdit, 1006, kCombo, 10, 48, 210, 60, ""),
      DescriptionItem(fd::kRadioButton, 1007, kTab, 10, 70, 80, 10, "Entire File"),
      DescriptionItem(fd::kRadioButton, 1008, kTab, 10, 82, 80, 10, "Hilighted Block"),
      DescriptionItem(fd::kCheckBox, 1009, kTab, 110, 70, 110, 10, "Prompt on replace"),
      DescriptionItem(fd::kCheckBox, 1010, kTab, 110, 82, 110, 10, "Case Sensitive"),
  };
  fd::RegisterDialogTemplate(kReplaceDialog, replace);

  fd::DialogTemplate go_to = Layout("Go To Line", 180, 62);
  // Item 3 is left without text because the prompt depends on the document and is set when the
  // dialog opens. Item 4 is the field the line is read from.
  go_to.items = {
      Ok(60, 40), Cancel(120, 40),
      DescriptionItem(fd::kStaticText, 1003, 0, 10, 10, 160, 8, ""),
      DescriptionItem(fd::kEditBox, 1004, kEdit, 10, 22, 80, 12, ""),
  };
  fd::RegisterDialogTemplate(kGotoDialog, go_to);

  fd::DialogTemplate value = Layout("Data Value Find", 170, 72);
  // The field must stay item 4, as in the go-to dialog, because both dialog classes read it
  // through one shared constant.
  value.items = {
      Ok(50, 50), Cancel(110, 50),
      DescriptionItem(fd::kStaticText, 1003, 0, 10, 10, 60, 8, "Value to Find"),
      DescriptionItem(fd::kEditBox, 1004, kEdit, 75, 8, 85, 12, ""),
      DescriptionItem(fd::kStaticText, 1005, 0, 10, 28, 150, 8, "Use NA for missing value"),
  };
  fd::RegisterDialogTemplate(kValueFindDialog, value);

  // Only OK: the labels and fields are items 2 to 7 (item 2, identifier 2, is a label here).
  fd::DialogTemplate properties = Layout("File/Window Properties", 260, 100);
  // Leaves out the tab stop that the editable fields have and adds the read-only style.
  const std::uint32_t read_only = fd::kStyleBorder | fd::kStyleAutoScroll | fd::kStyleReadOnly;
  // Without a Cancel button the numbering moves up by one: the fields are items 3, 5 and 7, and
  // the path's label is item 6.
  properties.items = {
      Ok(105, 80),
      DescriptionItem(fd::kStaticText, 2, 0, 10, 10, 50, 8, "Name"),
      DescriptionItem(fd::kEditBox, 1003, read_only, 65, 8, 185, 12, ""),
      DescriptionItem(fd::kStaticText, 1004, 0, 10, 30, 50, 8, "Description"),
      DescriptionItem(fd::kEditBox, 1005, read_only, 65, 28, 185, 12, ""),
      DescriptionItem(fd::kStaticText, 1006, 0, 10, 50, 50, 8, "Full Path"),
      DescriptionItem(fd::kEditBox, 1007, read_only, 65, 48, 185, 12, ""),
  };
  fd::RegisterDialogTemplate(kPropertiesDialog, properties);
}

}  // namespace quob::editor

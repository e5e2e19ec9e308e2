// A table living in a "DialogTable" item of a dialog: the dialog attaches it to the item,
// which lays it out, scrolls it by both bars and hands it the keys and the mouse. Enter and
// Escape are the dialog's (OK and Cancel) unless the table used them.
#pragma once
#include "framework/dialogs/dialog_item_control.h"
#include "framework/table/table.h"

namespace quob::framework::table {

class DialogTable : public ETable, public dialogs::DialogItemControl {
 public:
  display::EEventZone& Zone() override { return *this; }
  void Layout(const display::ZoneRect& inner) override { ETable::Layout(inner); }
  display::EScrollObject* Scroll(int bar) override;
  //! Enter and Escape count as used only when they moved the cursor or an edit hook took
  //! them, so that an unused one presses the dialog's button.
  bool HandleKey(int key, bool is_virtual) override;
};

}  // namespace quob::framework::table

// A selection list living in a "DialogList" item of a dialog. Its option mask is the mode
// word of the dialogs that build it: 0 and 2 for one selection (2: Enter and a double-click
// accept), 33 and 35 for several (Escape left to the dialog).
#pragma once
#include <memory>

#include "framework/dialogs/dialog_item_control.h"
#include "framework/lists/select_list.h"

namespace quob::framework::lists {

class DialogSelectList : public ESelectList, public dialogs::DialogItemControl {
 public:
  //! Over the owner's items.
  DialogSelectList(int options, selection::EList& items) : ESelectList(options, items) {}
  //! Over items the list keeps and deletes with itself.
  DialogSelectList(int options, std::unique_ptr<selection::EList> items)
      : ESelectList(options, *items), owned_(std::move(items)) {}

  display::EEventZone& Zone() override { return *this; }
  void Layout(const display::ZoneRect& inner) override { EScrollList::Layout(inner); }
  display::EScrollObject* Scroll(int bar) override { return bar == display::kVerticalBar ? &vertical : nullptr; }
  selection::EList* ItemList() override { return &Items(); }
  void Refresh() override;
  void SetKeyModifiers(int modifiers) override { key_modifiers = modifiers; }
  bool NotifiesMouse(int phase, bool used) const override {
    return used && (phase == display::kMouseDouble || phase == display::kMouseUp);
  }
  bool ScrollsAcross() const override { return false; }
  //! Whether the last notification came from an accepting double-click or Enter.
  bool Accepted() const { return mouse_state == 2; }

 private:
  std::unique_ptr<selection::EList> owned_;
};

}  // namespace quob::framework::lists

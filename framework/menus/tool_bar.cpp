// The tool bar model: the active document's buttons and their states.
#include "framework/menus/tool_bar.h"

namespace quob::framework::menus {

// Separators count as entries: commands 10006, 0, 10010, -1 give 3.
int ButtonCount(const ToolButton* table) {
  int n = 0;
  if (table)
    while (table[n].command >= 0) ++n;
  return n;
}

void EToolBar::SetDocumentButtons(ToolBarDescription* description) {
  // Descriptions are compared by address, so a table edited in place is not rebuilt until
  // RemoveDocumentButtons has forgotten it.
  if (description == shown_) return;
  if (view_) view_->Clear();
  shown_ = description;
  count_ = 0;
  if (!description || !description->buttons) return;
  count_ = ButtonCount(description->buttons);
  for (int k = 0; k < count_; ++k) {
    ToolButton& b = description->buttons[k];
    if (b.command <= 0) {
      if (view_) view_->AddSeparator();
      continue;
    }
    // A new set starts enabled with the normal image.
    if (b.flags != kButtonEnabled) {
      // States changed during an earlier showing are dropped here, and applied = 0 makes the next
      // ApplyButtonStates send the button in either mode.
      b.flags = kButtonEnabled;
      b.applied = 0;
    }
    if (!description->images_loaded) {
      // Each entry reserves two image places, separators included: entry 2 gets 4 and, with an
      // alternate, 5. The indexes are assigned on the first showing only.
      b.image_index = 2 * k;
      b.alternate_index = b.alternate ? 2 * k + 1 : -1;
    }
    if (view_) view_->AddButton(b.command, b.image, b.image, true);
  }
  description->images_loaded = true;
}

void EToolBar::RemoveDocumentButtons() {
  if (!shown_) return;
  if (view_) view_->Clear();
  shown_ = nullptr;
  count_ = 0;
}

void EToolBar::ApplyButtonStates(int mode) {
  if (!shown_ || !shown_->buttons) return;
  for (int k = 0; k < count_; ++k) {
    ToolButton& b = shown_->buttons[k];
    if (b.command == 0) continue;
    if (b.applied == 0 || mode != 2) {
      // The alternate flag has no effect on a button without an alternate image.
      const bool alternate = (b.flags & kButtonAlternate) && b.alternate;
      if (view_) view_->SetButtonState(b.command, alternate ? b.alternate : b.image, b.flags & kButtonEnabled);
    }
    b.applied = 1;
  }
}

bool EToolBar::SetBit(int command, std::uint32_t bit, bool on) {
  if (command == 0 || !shown_ || !shown_->buttons) return false;
  for (int k = 0; k < count_; ++k) {
    ToolButton& b = shown_->buttons[k];
    if (b.command != command) continue;
    // With flags 1, turning bit 2 on finds it clear, so the toggle gives 3; asking again returns
    // false and leaves applied alone.
    if (((b.flags & bit) != 0) == on) return false;
    b.flags ^= bit;
    b.applied = 0;
    return true;
  }
  return false;
}

bool EToolBar::SetButtonEnabled(int command, bool on) { return SetBit(command, kButtonEnabled, on); }
bool EToolBar::SetButtonAlternate(int command, bool on) { return SetBit(command, kButtonAlternate, on); }

}  // namespace quob::framework::menus

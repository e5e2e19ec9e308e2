// DeleteDialog, HViewScroll's construction and EList's release, and the parts they work on.
#include "datafiles/dedit/dialog_operations.h"

#include <algorithm>
#include <cstring>

namespace quob::datafiles {

// Tracks running dialogs through two function-local statics: the current dialog and the list of
// modeless ones. Building a dialog makes it current and remembers the one before it; Release,
// reached from DeleteDialog or the destructor, frees its parts and undoes both registrations once.
// EList stands apart: it keeps texts in one block of fixed-size slots that is reallocated when
// full.
EDialog*& CurrentDialog() {
  static EDialog* current = nullptr;
  return current;
}

std::vector<EDialog*>& OpenModelessDialogs() {
  static std::vector<EDialog*> open;
  return open;
}

EDialog::EDialog() : previous_(CurrentDialog()) { CurrentDialog() = this; }

EDialog::~EDialog() { Release(); }

void EDialog::ShowModeless() {
  if (modeless_ || released_) return;
  modeless_ = true;
  OpenModelessDialogs().push_back(this);
}

void EDialog::Release() {
  if (released_) return;
  released_ = true;
  item_ids.clear();
  item_ids.shrink_to_fit();
  extra.reset();
  template_.reset();
  if (modeless_) {
    auto& open = OpenModelessDialogs();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    modeless_ = false;
  }
  // A dialog released while a later one is current must leave that one in place.
  if (CurrentDialog() == this) CurrentDialog() = previous_;
}

void DeleteDialog(EDialog& dialog) { dialog.Release(); }

HViewScroll::HViewScroll() : EViewScroll() {
  line_size = 1;
  position = 0;
  column_position = 0;
}

EList::~EList() { block_.reset(); }

void EList::Append(const char* text) {
  if (count_ == capacity_) {
    const std::size_t capacity = capacity_ + growth_;
    auto grown = std::make_unique<char[]>(capacity * slot_size_);
    if (block_ != nullptr) std::memcpy(grown.get(), block_.get(), count_ * slot_size_);
    block_ = std::move(grown);
    capacity_ = capacity;
  }
  char* slot = block_.get() + count_ * slot_size_;
  std::memset(slot, 0, slot_size_);
  // The slot is already zeroed, so the last byte stays NUL: an 18-byte slot keeps 17 characters.
  std::strncpy(slot, text, slot_size_ - 1);
  ++count_;
}

}  // namespace quob::datafiles

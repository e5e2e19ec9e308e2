// Items of a dialog kept in memory.
#include "framework/dialogs/memory_dialog_host.h"

#include <algorithm>

#include "framework/dialogs/folder_tab_set.h"

namespace quob::framework::dialogs {

MemoryDialogHost::MemoryDialogHost(const DialogTemplate& layout) {
  items_.resize(layout.items.size() + 1);
  for (std::size_t i = 0; i < layout.items.size(); ++i) {
    items_[i + 1].text = layout.items[i].text;
    items_[i + 1].kind = layout.items[i].kind;
    items_[i + 1].masked = (layout.items[i].style & kStyleMasked) != 0;
  }
}

void MemoryDialogHost::AttachFolderTabs(int item, FolderTabSet& tabs) {
  for (const FolderPage& page : tabs.pages) {
    if (page.hidden) continue;
    for (int i = page.last; i >= page.first; --i) {
      At(i).tab_parent = item;
      At(i).shown = false;
    }
  }
}

bool MemoryDialogHost::IsPlainButton(int item) const {
  const int kind = At(item).kind;
  return kind == kCheckBox || kind == kRadioButton;
}

MemoryDialogHost::ItemRecord& MemoryDialogHost::At(int item) {
  if (item < 1) item = 0;
  if (static_cast<std::size_t>(item) >= items_.size()) items_.resize(static_cast<std::size_t>(item) + 1);
  return items_[static_cast<std::size_t>(item)];
}

const MemoryDialogHost::ItemRecord& MemoryDialogHost::At(int item) const {
  static const ItemRecord none;
  if (item < 1 || static_cast<std::size_t>(item) >= items_.size()) return none;
  return items_[static_cast<std::size_t>(item)];
}

void MemoryDialogHost::SelectItemText(int item, int start, int end) {
  ItemRecord& record = At(item);
  const int length = static_cast<int>(record.text.size());
  record.select_start = std::clamp(start, 0, length);
  record.select_end = end < 0 ? length : std::clamp(end, 0, length);
}

}  // namespace quob::framework::dialogs

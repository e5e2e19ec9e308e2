/*
 * Feeds a dialog's selectable list from a vector of titles: Fill adds one item per title with its
 * index as key, and both the text lookup and the selection query go back through that key.
 */
#include "app/projects/window_title_list.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "framework/lists/scroll_list.h"
#include "framework/selection/item_list.h"

namespace quob::projects {
namespace {
constexpr int kSeveralRows = 35;  // several selectable, Escape left to the dialog
}  // namespace

// Only a reference to titles is kept, so the vector must outlive the list.
WindowTitleList::WindowTitleList(const std::vector<std::string>& titles)
    : DialogSelectList(kSeveralRows, std::make_unique<framework::selection::EList>()), titles_(titles) {}

void WindowTitleList::GetLineText(std::uint64_t key, char* buffer) {
  const std::string& title = key < titles_.size() ? titles_[key] : std::string();
  // One byte is kept for the terminator, so longer titles are cut.
  const std::size_t n = std::min(title.size(), static_cast<std::size_t>(framework::lists::kLineBufferSize) - 1);
  std::memcpy(buffer, title.data(), n);
  buffer[n] = 0;
}

void WindowTitleList::Fill() {
  Items().SetCount(0, false);
  for (std::size_t i = 0; i < titles_.size(); ++i) Items().AddItem(i, true);
}

bool WindowTitleList::Selected(std::size_t index) const {
  const auto& items = Items();
  for (std::int64_t i = 0; i < items.Count(); ++i)
    if (items.KeyAt(i) == index) return items.IsSelected(i);
  return false;
}

}  // namespace quob::projects

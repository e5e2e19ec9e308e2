// The list of document windows that the window-selection dialog shows: an item list (so
// the dialog selects in it as in any list) whose keys index the windows' titles.
#pragma once
#include <string>
#include <vector>

#include "framework/selection/item_list.h"

namespace quob::framework {
class EDocument;
}

namespace quob::framework::menus {

//! One window of the list.
struct WindowListEntry {
  std::string title;
  EDocument* document;
};

//! The document windows in creation order, without those of kind 6.
class WindowList : public selection::EList {
 public:
  //! Appends a window; its key is its index.
  void Add(std::string title, EDocument* document);
  const WindowListEntry& Entry(std::int64_t index) const { return entries_.at(static_cast<std::size_t>(index)); }

 private:
  std::vector<WindowListEntry> entries_;
};

}  // namespace quob::framework::menus

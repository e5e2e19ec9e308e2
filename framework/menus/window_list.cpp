// The window list's entries beside its items.
#include "framework/menus/window_list.h"

namespace quob::framework::menus {

void WindowList::Add(std::string title, EDocument* document) {
  entries_.push_back({std::move(title), document});
  AddItem(entries_.size() - 1, true);
}

}  // namespace quob::framework::menus

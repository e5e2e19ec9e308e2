// Tab rectangles in closed form and the click that changes the page.
#include "framework/dialogs/folder_tab_set.h"

#include "framework/dialogs/edialog.h"

namespace quob::framework::dialogs {

namespace {
// Keeps the pages of a tabbed item, places their tabs and turns a press into a page change.
// AddPage fills the list, and LayoutTabs has to run before TabAt or Click can hit a tab, because
// an empty rectangle is skipped. Click does not set current itself but leaves the change to the
// dialog's SelectFolderTab.
constexpr std::size_t kPageNameLength = 63;  // the name field holds 64 bytes with its end
}

void FolderTabSet::AddPage(std::string_view name, int first, int last, bool hidden) {
  FolderPage page;
  page.name = std::string(name.substr(0, kPageNameLength));
  page.first = first;
  page.last = last;
  page.hidden = hidden;
  pages.push_back(std::move(page));
}

void FolderTabSet::LayoutTabs(int left, int top, int text_height,
                              const std::function<int(std::string_view)>& width) {
  int x = left + 7;
  for (FolderPage& page : pages) {
    if (page.hidden) {
      // Clears the rectangle of an earlier layout; x stays put, so the next tab closes the gap.
      page.tab = {};
      continue;
    }
    const int w = width(page.name) + 14;
    // With left 0 and a name 30 wide, the tab runs from 7 to 51 and the next starts at 51. TabAt
    // counts 51 to the next tab alone.
    page.tab = {top, x, text_height + 18, x + w};
    x += w;
  }
}

int FolderTabSet::TabAt(display::ZonePoint point) const {
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const FolderPage& page = pages[i];
    if (page.hidden || page.tab.Empty()) continue;
    if (point.x >= page.tab.left && point.x < page.tab.right && point.y >= page.tab.top && point.y < page.tab.bottom)
      return static_cast<int>(i);
  }
  return -1;
}

bool FolderTabSet::Click(display::ZonePoint point) {
  const int page = TabAt(point);
  if (page < 0) return false;
  if (page != current && dialog != nullptr) dialog->SelectFolderTab(item, page);
  return true;
}

}  // namespace quob::framework::dialogs

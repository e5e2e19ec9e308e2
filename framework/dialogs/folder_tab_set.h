// The pages of a "FolderTabs" item: each a name and a run of the dialog's items, shown one
// page at a time; a hidden page has no tab. The tabs' rectangles are laid out here from
// the text sizes of the dialog font, so the view and the headless tests place them alike.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/display/event_zone.h"
#include "framework/display/zone_rect.h"

namespace quob::framework::dialogs {

class EDialog;

//! One page: its name (at most 63 characters) and its first and last items.
struct FolderPage {
  std::string name;
  int first = 0;
  int last = -1;
  bool hidden = false;
  display::ZoneRect tab;  //!< filled when the tabs are laid out
};

class FolderTabSet {
 public:
  FolderTabSet() = default;
  //! Adds a page of items first to last; the name is cut to 63 characters.
  void AddPage(std::string_view name, int first, int last, bool hidden = false);
  //! Lays out the tabs from x = left + 7 along the top: each the name's width + 14 wide,
  //! from top to h + 18 (h the height of "1"). The body starts at h + 16.
  void LayoutTabs(int left, int top, int text_height, const std::function<int(std::string_view)>& width);
  //! The page whose tab holds the point (pages that are not hidden, in order); -1 none.
  int TabAt(display::ZonePoint point) const;
  //! A button press on the tabs: another page's tab selects that page; true when a tab
  //! was hit (the view repaints), false when the point is outside every tab.
  bool Click(display::ZonePoint point);
  //! Top of the page body (the bump edge's top) for a text height.
  static int BodyTop(int text_height) { return text_height + 16; }

  std::vector<FolderPage> pages;
  int current = -1;  //!< the page shown, -1 none
  EDialog* dialog = nullptr;  //!< filled by AttachFolderTabs
  int item = 0;               //!< the folder-tab item's number, filled by AttachFolderTabs
};

}  // namespace quob::framework::dialogs

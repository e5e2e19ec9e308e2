// RefreshList of the dialog: recount, back to the top, a new layout when lines appeared
// or went, the focus box and the bar.
#include "framework/lists/dialog_select_list.h"

namespace quob::framework::lists {

void DialogSelectList::Refresh() {
  UpdateScrollRange();
  vertical.ScrollTo(0);
  vertical.ClampFocus();
  const bool had = has_lines;
  has_lines = LineCount() > 0;
  if (had != has_lines) size_pending = true;
  UpdateFocusBox(false);
  vertical.UpdateScrollBar();
  InvalidateView();
}

}  // namespace quob::framework::lists

// The handler's own changes of state.
#include "framework/display/focus_box_handler.h"

namespace quob::framework::display {

void EFocusBoxHandler::ShowBox() {
  ZoneRect box;
  // Without a box nothing changes; the drawing waits until UpdateFocusBox reads change.
  if (shown || !FocusBoxRect(box)) return;
  shown = 1;
  change = kBoxShown;
  last_box = box;
}

void EFocusBoxHandler::HideBox() {
  if (!shown) return;
  shown = 0;
  change = kBoxHidden;
}

void EFocusBoxHandler::SetKind(int k) {
  // Must compare before kind is overwritten, or no change would be seen.
  if (k != kind) change = kBoxMoved;
  kind = k;
}

}  // namespace quob::framework::display

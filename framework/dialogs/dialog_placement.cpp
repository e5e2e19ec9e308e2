// The dialog's centre at a third of its parent's height.
#include "framework/dialogs/dialog_placement.h"

namespace quob::framework::dialogs {

PixelRect PlaceDialog(int width, int height, const PixelRect& parent, int screen_height) {
  const int x = (parent.width - width) / 2;
  int y = (2 * parent.height - 3 * height) / 6;
  const int top = parent.y;
  if (top + y < 0 || top + y + height > screen_height) y = (screen_height - height) / 3 - top;
  return {parent.x + x, top + y, width, height};
}

}  // namespace quob::framework::dialogs

// Where a dialog opens: centred across its parent, its centre at a third of the parent's
// height, kept on the screen.
#pragma once

namespace quob::framework::dialogs {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

//! The dialog's rectangle for its size over the parent's rectangle on a screen that many
//! pixels high.
PixelRect PlaceDialog(int width, int height, const PixelRect& parent, int screen_height);

}  // namespace quob::framework::dialogs

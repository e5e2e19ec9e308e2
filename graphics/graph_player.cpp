// The base bodies of the player interface.
#include "graphics/graph_player.h"

#include <algorithm>
#include <cmath>

#include "graphics/graph_source.h"

namespace quob::graphics {

// Supplies the player's built-in dot symbol, plot-box viewport, frame outline and page fit, built
// on drawing primitives that a derived player overrides.
void GraphPlayer::SetSymbolDot(int n) {
  // The cap holds up to n = 946; beyond that the dots shrink, so n = 10000 gives 0.005.
  const double size = n == 0 ? 0.01625 : std::min(0.01625, std::sqrt(1.0 / (4.0 * n)));
  SetSymbolSize(size);
  DefineSymbol(1, 0, 1);
}

void GraphPlayer::AxesDone() { ShrinkViewport(plot_top_, plot_left_, plot_bottom_, plot_right_); }

void GraphPlayer::FrameBox(double x0, double y0, double x1, double y1, int flag) {
  if (!flag) return;
  SetLineStyle(0, 0, 0);
  MoveTo(x0, y0);
  LineTo(x0, y1);
  LineTo(x1, y1);
  LineTo(x1, y0);
  LineTo(x0, y0);
  LineDone();
}

void GraphPlayer::FitToDevice(double a, double b) {
  if (source_ == nullptr || !source_->page_size_flag || source_->page_width <= 0 ||
      source_->page_height <= 0 || DeviceWidth() <= 0 || DeviceHeight() <= 0) {
    SetPageTransform(kIdentity);
    return;
  }
  // r compares the device's shape with the page's. A wider device shrinks x: r = 2 gives scale 0.5
  // and offset 0.25, which centres the page.
  const double r = (DeviceWidth() * source_->page_height * b) /
                   (DeviceHeight() * source_->page_width * a);
  if (r > 1) SetPageTransform({1 / r, 0, (1 - 1 / r) / 2, 0, 1, 0});
  else SetPageTransform({1, 0, 0, 0, r, (1 - r) / 2});
}

}  // namespace quob::graphics

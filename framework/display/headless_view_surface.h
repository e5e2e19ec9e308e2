// A surface without a window: it records what the models asked of it.
#pragma once
#include <vector>

#include "framework/display/view_surface.h"

namespace quob::framework::display {

//! One pixel move.
struct PixelMove {
  ZoneRect rect;
  int dx;
  int dy;
  bool operator==(const PixelMove&) const = default;
};

//! The headless backend of EViewSurface.
class HeadlessViewSurface : public EViewSurface {
 public:
  explicit HeadlessViewSurface(ZoneRect client) : client_(client) {}
  void MovePixels(const ZoneRect& rect, int dx, int dy) override { moves.push_back({rect, dx, dy}); }
  void Invalidate(const ZoneRect& rect) override { invalidated.push_back(rect); }
  void SetScrollBar(int bar, const ScrollBarInfo& info) override { bars[bar == kVerticalBar ? 1 : 0] = info; }
  ZoneRect ClientRect() const override { return client_; }
  //! Pixels of all invalidated areas (what a repaint costs).
  long long InvalidatedPixels() const;
  void ClearLog() {
    moves.clear();
    invalidated.clear();
  }

  std::vector<PixelMove> moves;
  std::vector<ZoneRect> invalidated;
  ScrollBarInfo bars[2];

 private:
  ZoneRect client_;
};

}  // namespace quob::framework::display

// What the scrolling models ask of the window system: moving pixels inside a rectangle,
// invalidating areas and setting a scroll bar. A headless recorder and a Qt view answer it.
#pragma once
#include <cstdint>

#include "framework/display/zone_rect.h"

namespace quob::framework::display {

//! A scroll bar's state: enabled with range, page and value, or disabled (0 to 0).
struct ScrollBarInfo {
  bool enabled = false;
  std::int64_t minimum = 0;
  std::int64_t maximum = 0;
  std::int64_t page = 0;
  std::int64_t value = 0;
  bool operator==(const ScrollBarInfo&) const = default;
};

inline constexpr int kHorizontalBar = 0;
inline constexpr int kVerticalBar = 1;

//! The drawing side of a window.
class EViewSurface {
 public:
  virtual ~EViewSurface() = default;
  //! Moves the pixels of the rectangle by (dx, dy) inside itself; the caller repaints the
  //! part that was uncovered.
  virtual void MovePixels(const ZoneRect& rect, int dx, int dy) = 0;
  virtual void Invalidate(const ZoneRect& rect) = 0;  //!< the area is repainted (erased first)
  virtual void SetScrollBar(int bar, const ScrollBarInfo& info) = 0;
  virtual ZoneRect ClientRect() const = 0;
};

}  // namespace quob::framework::display

// A scroll direction over a view rectangle: a scroll by less than the view moves the
// pixels that stay visible and repaints only the uncovered strip.
#pragma once
#include <cstdint>

#include "framework/display/event_zone.h"
#include "framework/display/scroll_object.h"

namespace quob::framework::display {

//! The scrolling of a view rectangle in one direction.
class EViewScroll : public EFocusObject {
 public:
  //! Scrolls the zone's view; the zone's surface also gets the scroll bar.
  EViewScroll(EEventZone* zone, int which_bar);
  void ScrollTo(std::int64_t target) override;  //!< snapped to the line grid
  virtual void SetViewRect(const ZoneRect& rect);
  virtual void InvalidateView();
  virtual std::int64_t CurrentPosition() const { return current; }
  //! Moves the view's pixels by pixels in the scroll direction and repaints what it uncovers.
  virtual void ScrollPixels(const ZoneRect& view, int pixels) = 0;
  virtual std::int64_t UnitsToPixels(std::int64_t n) const { return n * pixels_per_unit; }
  virtual std::int64_t LinesToPixels(std::int64_t n) const { return n / Step() * pixels_per_unit; }
  virtual std::int64_t PixelsToUnits(std::int64_t p) const { return p / pixels_per_unit * line; }
  //! The pixels a move from old to new shifts the view by (positive when moving back).
  virtual std::int64_t ScrollDistance(std::int64_t to, std::int64_t from) const { return LinesToPixels(from - to); }
  virtual void ScrollBy(std::int64_t from, std::int64_t to, std::int64_t first_position);

  EEventZone* zone;
  ZoneRect view;
  int pixels_per_unit = 1;
  int view_extent = 0;  //!< the view's length in the scroll direction

 protected:
  std::int64_t Step() const { return line > 0 ? line : 1; }
};

//! Vertical scrolling: rows move up and down.
class VViewScroll : public EViewScroll {
 public:
  explicit VViewScroll(EEventZone* z) : EViewScroll(z, kVerticalBar) {}
  void SetViewRect(const ZoneRect& rect) override;
  void ScrollPixels(const ZoneRect& rect, int pixels) override;
};

//! Horizontal scrolling: columns move left and right.
class HViewScroll : public EViewScroll {
 public:
  explicit HViewScroll(EEventZone* z) : EViewScroll(z, kHorizontalBar) {}
  void SetViewRect(const ZoneRect& rect) override;
  void ScrollPixels(const ZoneRect& rect, int pixels) override;
};

}  // namespace quob::framework::display

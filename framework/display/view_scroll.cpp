// The uncovered strip of a scroll: moving the view back by p pixels uncovers the first p
// pixels of the view; moving it on uncovers the last p.
#include "framework/display/view_scroll.h"

namespace quob::framework::display {

EViewScroll::EViewScroll(EEventZone* z, int which_bar) : zone(z) {
  box = zone;
  if (zone != nullptr) AttachBar(zone->surface, which_bar);
}

void EViewScroll::SetViewRect(const ZoneRect& rect) { view = rect; }

void EViewScroll::InvalidateView() {
  if (zone != nullptr) zone->InvalidateZoneRect(view);
}

void EViewScroll::ScrollTo(std::int64_t target) {
  std::int64_t to;
  if (last_scroll < first || target < first)
    to = first;
  else if (target < last_scroll)
    to = target - (target - first) % Step();
  else
    to = last_scroll;  // the last position itself stays, on the grid or not
  if (to == current)
    UpdateScrollBar();
  else
    ScrollBy(current, to, first);
}

void EViewScroll::ScrollBy(std::int64_t from, std::int64_t to, std::int64_t) {
  const std::int64_t pixels = ScrollDistance(to, from);
  if (pixels == 0 || pixels >= view_extent || pixels <= -view_extent)
    InvalidateView();
  else
    ScrollPixels(view, static_cast<int>(pixels));
  SetPosition(to);
  if (zone != nullptr) zone->UpdateFocusBox(false);
  UpdateScrollBar();
}

void VViewScroll::SetViewRect(const ZoneRect& rect) {
  EViewScroll::SetViewRect(rect);
  view_extent = rect.Height();
}

void VViewScroll::ScrollPixels(const ZoneRect& rect, int pixels) {
  if (zone == nullptr || zone->surface == nullptr) return;
  zone->surface->MovePixels(rect, 0, pixels);
  ZoneRect uncovered = rect;
  if (pixels > 0)
    uncovered.bottom = rect.top + pixels;
  else
    uncovered.top = rect.bottom + pixels;
  zone->AddRegion(uncovered);
}

void HViewScroll::SetViewRect(const ZoneRect& rect) {
  EViewScroll::SetViewRect(rect);
  view_extent = rect.Width();
}

void HViewScroll::ScrollPixels(const ZoneRect& rect, int pixels) {
  if (zone == nullptr || zone->surface == nullptr) return;
  zone->surface->MovePixels(rect, pixels, 0);
  ZoneRect uncovered = rect;
  if (pixels > 0)
    uncovered.right = rect.left + pixels;
  else
    uncovered.left = rect.right + pixels;
  zone->AddRegion(uncovered);
}

}  // namespace quob::framework::display

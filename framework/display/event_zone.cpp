// Readiness and invalidation of a zone.
#include "framework/display/event_zone.h"

namespace quob::framework::display {

bool EEventZone::IsComplete() const {
  constexpr int all = kZoneShown | kZonePlaced | kZoneSized;
  return (flags & all) == all;
}

// While the zone is not ready, each call that adds a bit tries ZoneReady again, so the marks may
// come in any order: Show gives 1 + 2 = 3, MarkSized then makes 7 and the zone becomes ready.
void EEventZone::SetOnce(int bits) {
  if ((flags & bits) == bits) return;
  if (IsReady() && (flags & kZoneShown) && relayout_depth == 0) RepaintIfShown();
  flags |= bits;
  if (!IsReady()) ZoneReady();
}

void EEventZone::Show() { SetOnce(kZoneShown | kZonePlaced); }
void EEventZone::MarkPlaced() { SetOnce(kZonePlaced); }
void EEventZone::MarkSized() { SetOnce(kZoneSized); }

void EEventZone::OnReady() {
  flags |= kZonePrepared;
  if (IsReady() && (flags & kZoneShown) && relayout_depth == 0) RepaintIfShown();
}

void EEventZone::ZoneReady() {
  if (!IsComplete()) return;
  OnReady();
  // Set only after OnReady, so IsReady is still false inside it. The base OnReady therefore skips
  // its own repaint, and the one below is the only one.
  flags |= kZoneReady;
  if ((flags & kZoneShown) && relayout_depth == 0) RepaintIfShown();
}

// Does not call ZoneReady. Once all three bits are set this way, Show and the Mark calls return
// early, so the caller has to call ZoneReady itself.
void EEventZone::SetFlags(int bits) {
  if (bits & kZoneShown) bits |= kZonePlaced;
  flags |= bits;
  if (IsReady() && (flags & kZoneShown) && relayout_depth == 0) RepaintIfShown();
}

void EEventZone::RepaintIfShown() {
  if (!(flags & kZoneShown) || relayout_depth > 0) return;
  InvalidateAll();
  UpdateFocusBox(true);
}

void EEventZone::InvalidateAll() {
  if (surface) surface->Invalidate(surface->ClientRect());
}

void EEventZone::InvalidateZoneRect(const ZoneRect& rect) {
  if (surface && !rect.Empty()) surface->Invalidate(rect);
}

// Regions do not nest: a second call drops what the first collected.
void EEventZone::BeginRegion() {
  region_open_ = true;
  pending_.clear();
}

void EEventZone::AddRegion(const ZoneRect& rect) {
  if (region_open_)
    pending_.push_back(rect);
  else
    InvalidateZoneRect(rect);
}

void EEventZone::EndRegion() {
  region_open_ = false;
  for (const ZoneRect& r : pending_) InvalidateZoneRect(r);
  pending_.clear();
}

void EEventZone::UpdateFocusBox(bool force) {
  if (change == kBoxUnchanged && !force) return;
  ZoneRect old_box;
  bool has_old = false;
  if (shown && change == kBoxMoved) has_old = OldBoxRect(old_box);
  // Recomputed from FocusBoxRect, so a moved box that no longer exists ends up hidden with just
  // its old area invalidated.
  shown = 0;
  ZoneRect box;
  if (FocusBoxRect(box)) {
    last_box = box;
    if (change != kBoxHidden) shown = 1;
  }
  if (has_old && !(shown == 1 && change != kBoxHidden && box.top == old_box.top && box.left == old_box.left))
    InvalidateZoneRect(old_box);
  if (shown == 1) InvalidateZoneRect(box);
  change = kBoxUnchanged;
}

}  // namespace quob::framework::display

// A region of a window that gets the window's events as calls, becomes ready once it is
// shown, placed and sized, and batches the areas that scrolling uncovers.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/display/focus_box_handler.h"
#include "framework/display/view_surface.h"
#include "framework/display/zone_rect.h"

namespace quob::framework::display {

//! Zone flags.
inline constexpr int kZoneShown = 1;
inline constexpr int kZonePlaced = 2;
inline constexpr int kZoneSized = 4;
inline constexpr int kZonePrepared = 8;
inline constexpr int kZoneReady = 16;

//! Mouse phases.
inline constexpr int kMouseMove = 0;  //!< a move, or the repeat while the button is held
inline constexpr int kMouseDown = 1;
inline constexpr int kMouseDouble = 2;
inline constexpr int kMouseUp = 3;

//! Scroll codes of a bar.
inline constexpr int kLineUp = 0;
inline constexpr int kLineDown = 1;
inline constexpr int kPageUp = 2;
inline constexpr int kPageDown = 3;
inline constexpr int kThumbPosition = 4;
inline constexpr int kThumbTrack = 5;
inline constexpr int kTop = 6;
inline constexpr int kBottom = 7;

//! A point of a window.
struct ZonePoint {
  int x = 0;
  int y = 0;
  bool operator==(const ZonePoint&) const = default;
};

//! The events of a window as calls; the defaults do nothing.
class EEventZone : public virtual EFocusBoxHandler {
 public:
  virtual void Show();        //!< sets shown and placed, once
  virtual void MarkPlaced();  //!< sets placed, once
  virtual void MarkSized();   //!< sets sized, once
  virtual void OnReady();     //!< once shown, placed and sized are all set
  virtual void OnUserNotify() {}
  virtual bool OnMouse(int /*phase*/, int /*keys*/, ZonePoint) { return false; }
  virtual void OnHScroll(int /*code*/, std::int64_t /*position*/) {}
  virtual void OnVScroll(int /*code*/, std::int64_t /*position*/) {}
  virtual bool OnKey(int /*message*/, int /*key*/, bool /*is_key_down*/) { return false; }
  virtual void Paint() {}
  virtual bool IsSizePending() const { return size_pending; }
  virtual void Relayout() {}
  virtual ZoneRect GetClientRect() const { return surface ? surface->ClientRect() : ZoneRect{}; }
  virtual int OnSize() {
    size_pending = false;
    return 0;
  }

  void ZoneReady();  //!< OnReady when complete, then the repaint
  void SetFlags(int bits);  //!< ORs bits in (shown also places) without readiness
  bool IsComplete() const;  //!< shown, placed and sized
  bool IsReady() const { return (flags & kZoneReady) != 0; }
  void RepaintIfShown();
  void InvalidateAll();
  void InvalidateZoneRect(const ZoneRect& rect);
  void BeginRegion();               //!< uncovered areas collect until EndRegion
  void AddRegion(const ZoneRect& rect);  //!< into the pending region, or invalidated at once
  void EndRegion();                 //!< invalidates what collected
  void UpdateFocusBox(bool force);  //!< invalidates the old and new focus boxes as they changed

  EViewSurface* surface = nullptr;  //!< the window's drawing side
  int flags = 0;
  ZoneRect update_rect;   //!< the area being painted
  int drop_frame_state = 0;  //!< 1 while the drop-target frame shows at drop_frame
  ZoneRect drop_frame;
  int paint_state = 0;
  bool size_pending = true;
  int relayout_depth = 0;  //!< size changes being handled; no repaints meanwhile

 private:
  void SetOnce(int bits);
  bool region_open_ = false;
  std::vector<ZoneRect> pending_;
};

}  // namespace quob::framework::display

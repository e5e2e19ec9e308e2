// Mouse routing and readiness on the virtual clock: the 2-pixel dead zone while
// dragging, the 100 ms repeat of a held button, a button-up without capture, one line per
// wheel event, and OnReady only once shown, placed and sized.
#include <gtest/gtest.h>

#include <vector>

#include "framework/display/headless_view_surface.h"
#include "framework/display/mouse_router.h"
#include "framework/display/view_scroll.h"
#include "framework/headless_window_system.h"

namespace quob::framework::display {
namespace {

struct Report {
  int phase;
  ZonePoint point;
  bool operator==(const Report&) const = default;
};

// A zone that logs its mouse reports, scroll codes and readiness.
class LoggingZone : public EEventZone {
 public:
  bool OnMouse(int phase, int, ZonePoint point) override {
    reports.push_back({phase, point});
    return true;
  }
  void OnVScroll(int code, std::int64_t) override { scrolls.push_back(code); }
  void OnReady() override {
    ++ready_calls;
    EEventZone::OnReady();
  }
  std::vector<Report> reports;
  std::vector<int> scrolls;
  int ready_calls = 0;
};

TEST(Events, MouseSequencesOnTheVirtualClock) {
  HeadlessWindowSystem windows;
  LoggingZone zone;
  bool repeating = false;
  MouseRouter router(zone, [&](bool on) { repeating = on; });
  windows.StartTimer(kCaptureRepeatMs, [&](std::uint64_t) {
    if (repeating) router.Repeat();
  });

  router.ButtonUp({5, 5}, 0);  // no capture: nothing
  router.Move({50, 50}, 0);    // no capture: nothing
  EXPECT_TRUE(zone.reports.empty());

  router.ButtonDown({10, 10}, kLeftButtonKey);
  router.Move({12, 8}, kLeftButtonKey);   // 2 pixels both ways: nothing
  router.Move({13, 10}, kLeftButtonKey);  // 3 pixels: one move
  windows.AdvanceClock(350);              // the held button repeats every 100 ms
  router.ButtonUp({14, 11}, 0);
  windows.AdvanceClock(300);  // released: no more repeats
  router.Move({40, 40}, 0);

  const std::vector<Report> expected = {
      {kMouseDown, {10, 10}}, {kMouseMove, {13, 10}}, {kMouseMove, {13, 10}},
      {kMouseMove, {13, 10}}, {kMouseMove, {13, 10}}, {kMouseUp, {14, 11}}};
  EXPECT_EQ(zone.reports, expected);
  EXPECT_FALSE(router.Captured());
}

TEST(Events, EachWheelEventMovesOneLine) {
  LoggingZone zone;
  MouseRouter router(zone, nullptr);
  for (int delta : {120, 360, -120, -360, 1}) router.Wheel(delta);
  EXPECT_EQ(zone.scrolls, (std::vector<int>{kLineUp, kLineUp, kLineDown, kLineDown, kLineUp}));
  // Against a real view: one event of 360 still scrolls one line.
  HeadlessViewSurface surface({0, 0, 300, 400});
  struct ScrollingZone : EEventZone {
    VViewScroll rows{this};
    void OnVScroll(int code, std::int64_t position) override { rows.OnScroll(code, position); }
  } view;
  view.surface = &surface;
  view.rows.pixels_per_unit = 20;
  view.rows.SetViewRect({0, 0, 300, 400});
  view.rows.SetPageSize(15);
  view.rows.SetExtent(99);
  MouseRouter wheel(view, nullptr);
  wheel.Wheel(-360);
  EXPECT_EQ(view.rows.current, 1);
}

TEST(Events, OnReadyOnlyOnceShownPlacedAndSized) {
  struct Case {
    const char* what;
    std::vector<char> steps;  // S show, P placed, Z sized, F sized through SetFlags
    std::vector<int> ready_after;
  };
  const Case cases[] = {
      {"show then size", {'S', 'Z'}, {0, 1}},
      {"size, place, show", {'Z', 'P', 'S'}, {0, 0, 1}},
      {"again after ready", {'S', 'Z', 'S', 'Z', 'P'}, {0, 1, 1, 1, 1}},
      {"sized through the flags", {'F', 'S', 'Z'}, {0, 1, 1}},
      {"placed without shown", {'P', 'Z'}, {0, 0}},
  };
  for (const Case& c : cases) {
    HeadlessViewSurface surface({0, 0, 10, 10});
    LoggingZone zone;
    zone.surface = &surface;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      switch (c.steps[i]) {
        case 'S': zone.Show(); break;
        case 'P': zone.MarkPlaced(); break;
        case 'Z': zone.MarkSized(); break;
        default: zone.SetFlags(kZoneSized);
      }
      EXPECT_EQ(zone.ready_calls, c.ready_after[i]) << c.what << " step " << i;
    }
    EXPECT_EQ(zone.IsReady(), c.ready_after.back() == 1) << c.what;
    // A ready, shown zone was repainted once it became ready.
    if (zone.IsReady()) {
      EXPECT_FALSE(surface.invalidated.empty()) << c.what;
    }
  }
}

}  // namespace
}  // namespace quob::framework::display

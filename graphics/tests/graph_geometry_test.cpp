// The coordinate chain, the viewport stack, axis mappings and entry slots.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/graph_geometry.h"

namespace quob::graphics {
namespace {

// Checks how unit-square coordinates become device pixels, how the view mode and the viewport
// stack change that path, how two transforms combine, and how values and entries are placed along
// an axis. The helper device fixes its extent and y direction and only then resets the mapping, so
// each test starts from the full page.
struct Player : MAPINFO {
  Player(int w, int h, bool flip) {
    SetDeviceExtent(w, h);
    SetYFlip(flip);
    ResetMapping();
  }
};

TEST(Mapinfo, CornersOnFlippedAndUprightDevices) {
  Player screen(101, 51, true), ps(101, 51, false);
  EXPECT_EQ(screen.ToDevice(0, 0).x, 0);
  // With the flip, y 0 is the bottom row: 51 rows are numbered 0 to 50.
  EXPECT_EQ(screen.ToDevice(0, 0).y, 50);
  EXPECT_EQ(screen.ToDevice(1, 1).x, 100);
  EXPECT_EQ(screen.ToDevice(1, 1).y, 0);
  EXPECT_EQ(ps.ToDevice(0, 0).y, 0);
  // Truncation toward zero after adding a half: -0.7 units gives 0, W - 2.4 gives W - 2.
  EXPECT_EQ(ps.ToDevice(-0.7 / 100, 0).x, 0);
  // 98.6 plus a half is 99.1, cut to 99. On the line before, -0.7 plus a half is -0.2, which a
  // floor would turn into -1.
  EXPECT_EQ(ps.ToDevice((100 - 1.4) / 100, 0).x, 99);
}

TEST(Mapinfo, RotationShrinkAndStack) {
  Player d(1001, 1001, false);
  d.SetViewMode(1);
  double x, y;
  Apply(d.Device(), 0, 0, &x, &y);
  EXPECT_DOUBLE_EQ(x, 1);  // a quarter turn: local (0, 0) is page (1, 0)
  EXPECT_DOUBLE_EQ(y, 0);
  d.SetViewMode(0);
  d.PushViewport();
  d.ShrinkViewport(0.9, 0.1, 0.2, 0.8);
  Apply(d.Device(), 0, 0, &x, &y);
  EXPECT_DOUBLE_EQ(x, 0.1);
  EXPECT_DOUBLE_EQ(y, 0.2);
  const Transform inner = d.Viewport();
  d.PushViewport();
  // Equal third and fourth arguments leave no height. No inverse could undo that, so the pop has
  // to restore the saved transform.
  d.ShrinkViewport(1, 0, 0.5, 0.5);
  d.PopViewport();
  EXPECT_EQ(d.Viewport(), inner);
  d.PopViewport();
  EXPECT_EQ(d.Viewport(), kIdentity);
  d.PopViewport();  // nothing pushed: the full page stays
  EXPECT_EQ(d.Viewport(), kIdentity);
  EXPECT_EQ(d.StackDepth(), 0u);
}

TEST(Mapinfo, UniformScaleAndLineUnit) {
  Player page(720, 576, false), square(1200, 1200, false);
  // A size of 0.01 of the nominal 10 x 8 inch page: (7.2 + 5.76) / 2 device units both ways.
  const Transform u = page.UniformScale(0.01, 0.01, false);
  EXPECT_DOUBLE_EQ(u[0], 6.48);
  EXPECT_DOUBLE_EQ(u[4], 6.48);
  // Elements 1 and 3 are the cross terms; zero means no rotation or skew.
  EXPECT_DOUBLE_EQ(u[1], 0);
  EXPECT_DOUBLE_EQ(u[3], 0);
  EXPECT_DOUBLE_EQ(square.LineUnit(), 2);  // (1 * 1200 + 1 * 1200) / 1200
}

TEST(Mapinfo, ThenAppliesTheFirstTransformFirst) {
  // a takes (0.3, 0.7) to (1.6, 2.1), and b swaps and shifts that to (2.1, 6.6). In the other
  // order the result would be (2.4, 15.9), so a reversed Then cannot pass.
  const Transform a = {2, 0, 1, 0, 3, 0}, b = {0, 1, 0, 1, 0, 5};
  double x1, y1, x2, y2;
  Apply(a, 0.3, 0.7, &x1, &y1);
  Apply(b, x1, y1, &x1, &y1);
  Apply(Then(a, b), 0.3, 0.7, &x2, &y2);
  EXPECT_DOUBLE_EQ(x1, x2);
  EXPECT_DOUBLE_EQ(y1, y2);
}

TEST(AxisMapping, LinearLogAndClamping) {
  AxisMapping lin, log;
  lin.Init(0.1, 0.9, -5, 5, 0);
  log.Init(0.2, 0.8, 1, 100, 1);
  EXPECT_DOUBLE_EQ(lin.Map(0), 0.5);
  // Values outside -5 to 5 stop at the ends of the axis instead of running past them.
  EXPECT_DOUBLE_EQ(lin.Map(-10), 0.1);
  EXPECT_DOUBLE_EQ(lin.Map(10), 0.9);
  EXPECT_NEAR(log.Map(10), 0.5, 1e-15);
}

TEST(EntrySlots, DivisorStaysAtMost30000) {
  struct Case {
    std::int64_t entries, divisor;
    double width;
  };
  // 40000 is halved once, 70000 twice, and 30000 stays because the limit is inclusive. The width
  // is 0.9 * divisor / entries, for instance 0.9 / 4 = 0.225.
  for (const Case& c : {Case{40000, 20000, 0.45}, Case{30000, 30000, 0.9}, Case{70000, 17500, 0.225}}) {
    EntrySlots s;
    s.Init(1, c.entries);
    EXPECT_EQ(s.divisor, c.divisor);
    EXPECT_DOUBLE_EQ(s.width, c.width);
  }
  EntrySlots s;
  s.Init(5, 14);
  EXPECT_DOUBLE_EQ(s.Position(5), 0.05);
  // Entries 5 to 14 are ten slots of 0.09, so position 15 is the right end of the last slot: 0.05
  // + 0.9.
  EXPECT_NEAR(s.Position(15), 0.95, 1e-15);
}

}  // namespace
}  // namespace quob::graphics

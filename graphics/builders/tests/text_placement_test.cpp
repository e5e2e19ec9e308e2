// Placed texts: the named positions with their codes (LEF fits beside the plot as RIG
// does), the box and background additions, and directions.
#include <gtest/gtest.h>

#include "graphics/builders/text_placement.h"

namespace quob::graphics {
namespace {

// Checks PlaceTextInPane and EntryTextPosition against worked numbers. A first table runs each
// named position with decoy inputs, a second turns the text by direction, and the last test covers
// positions along an axis of entries. The functions keep no state, so the tests can run in any
// order.
TEST(TextPlacement, NamedPositionsAndCodes) {
  struct Case {
    TextPosition pos;
    int align;
    double x, y;
    int code;
  };
  for (const Case& c : {Case{TextPosition::kUpperLeft, 1, 0.008125, 0.991875, 323},
                        Case{TextPosition::kUpperRight, 1, 0.991875, 0.991875, 324},
                        Case{TextPosition::kLowerLeft, 1, 0.008125, 0.008125, 333},
                        Case{TextPosition::kLowerRight, 1, 0.991875, 0.008125, 334},
                        Case{TextPosition::kRight, 1, 0.991875, 0.5, 1014},
                        Case{TextPosition::kLeft, 1, 0.008125, 0.5, 1013},
                        Case{TextPosition::kBottom, 2, 0.991875, 0.008125, 10032},
                        Case{TextPosition::kTop, 3, 0.008125, 0.991875, 10023}}) {
    TextPlacementRequest q;
    // Box and transparent add 100 + 200, which the corners keep: 3 + 20 + 300 = 323. The four edge
    // positions replace that sum with a fitting code, so kRight gives 4 + 10 + 1000 = 1014.
    q.position = c.pos, q.align = c.align, q.box = true, q.transparent = true;
    // A point away from every expected one, to show that a named position overrides it.
    q.x = 0.3, q.y = 0.7;
    const TextPlacement p = PlaceTextInPane(q);
    EXPECT_EQ(p.x, c.x) << static_cast<int>(c.pos);
    EXPECT_EQ(p.y, c.y) << static_cast<int>(c.pos);
    EXPECT_EQ(p.code, c.code) << static_cast<int>(c.pos);
  }
}

TEST(TextPlacement, DirectionsSetTheJustificationAndMoveThePoint) {
  struct Case {
    double dir;
    int code;
    double dx, dy;
  };
  // Direction 90 becomes angle 0: the cosine 1 gives h = 3, the sine 0 gives v = 1, hence 13, and
  // the point moves right by 0.01625.
  for (const Case& c : {Case{90, 13, 0.01625, 0}, Case{0, 31, 0, 0.01625}, Case{180, 21, 0, -0.01625},
                        Case{270, 12, -0.01625, 0}, Case{45, 33, 0.01625 * 0.7071067811865476, 0.01625 * 0.7071067811865476}}) {
    TextPlacementRequest q;
    q.has_direction = true, q.direction = c.dir;
    const TextPlacement p = PlaceTextInPane(q);
    EXPECT_EQ(p.code, c.code) << c.dir;
    EXPECT_NEAR(p.x, 0.5 + c.dx, 1e-15) << c.dir;
    EXPECT_NEAR(p.y, 0.5 + c.dy, 1e-15) << c.dir;
  }
  TextPlacementRequest plain;
  plain.align = 3, plain.valign = 2, plain.box = true;
  EXPECT_EQ(PlaceTextInPane(plain).code, 123);
}

TEST(TextPlacement, EntryPositionsFillTheMiddleOfTheAxis) {
  EXPECT_DOUBLE_EQ(EntryTextPosition(1, 1, 10), 0.05);
  // Five entries past the first: 5 * 0.9 / 10 + 0.05 = 0.5.
  EXPECT_DOUBLE_EQ(EntryTextPosition(6, 1, 10), 0.5);
  // 40000 entries: n and the width both halve once, so the position is the same fraction.
  EXPECT_DOUBLE_EQ(EntryTextPosition(20001, 1, 40000), 0.5);
}

}  // namespace
}  // namespace quob::graphics

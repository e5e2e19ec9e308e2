// Scrolling in closed form against the headless surface's log: the snap to the line grid,
// the last scroll position, disabled bars, moved pixels and the uncovered strip, focus
// moves, and the x of a cell's text for each alignment.
#include <gtest/gtest.h>

#include <string_view>

#include "framework/display/cell_text.h"
#include "framework/display/headless_view_surface.h"
#include "framework/display/view_scroll.h"

namespace quob::framework::display {
namespace {

// Drives a vertical view scroll over a headless surface that logs moved pixels, invalidated areas
// and bar states, and compares that log with values worked out by hand. The scroll and focus cases
// write the start position straight into the model and then make one request, so the results come
// from that request alone. The cell text test uses no window, only a width function of 7 pixels a
// character.
constexpr ZoneRect kClient{0, 0, 300, 400};
constexpr int kLineHeight = 20;

// A window of 400 x 300 whose vertical view scrolls rows of 20 pixels.
struct Window {
  // The constructor of rows reads zone.surface before this body sets it, so the bar is attached
  // here. SetViewRect takes the height, 300, as view_extent, which makes 15 rows of 20 pixels a
  // full view.
  explicit Window(std::int64_t line = 1) {
    zone.surface = &surface;
    rows.AttachBar(&surface, kVerticalBar);
    rows.line = line;
    rows.pixels_per_unit = kLineHeight;
    rows.SetViewRect(kClient);
    rows.Init(0, 0);
  }
  HeadlessViewSurface surface{kClient};
  // Must stay declared before rows, whose constructor reads through the zone pointer.
  EEventZone zone;
  VViewScroll rows{&zone};
};

TEST(Scrolling, ScrollToInClosedForm) {
  struct Case {
    const char* what;
    std::int64_t line, page, extent, set_last, start, target;
    std::int64_t last, now;
    char repaint;  // 'm' pixels moved, 'v' the view repainted, '-' neither
    int dy;
  };
  const Case cases[] = {
      {"the last position", 1, 15, 99, -1, 0, 85, 85, 85, 'v', 0},
      {"beyond the last", 1, 15, 99, -1, 0, 500, 85, 85, 'v', 0},
      {"before the first", 1, 15, 99, -1, 10, -4, 85, 0, 'm', 200},
      {"one line down", 1, 15, 99, -1, 0, 1, 85, 1, 'm', -20},
      {"one line up", 1, 15, 99, -1, 5, 4, 85, 4, 'm', 20},
      {"a view less one line", 1, 15, 99, -1, 0, 14, 85, 14, 'm', -280},
      {"a whole view", 1, 15, 99, -1, 0, 15, 85, 15, 'v', 0},
      {"snapped to the grid", 3, 15, 99, -1, 0, 10, 87, 9, 'm', -60},
      {"the last position off the grid", 3, 15, 99, 88, 0, 88, 88, 88, 'v', 0},
      {"a move of 0 pixels", 3, 15, 99, 88, 87, 88, 88, 88, 'v', 0},
      {"the same position", 1, 15, 99, -1, 7, 7, 85, 7, '-', 0},
      {"a content that fits", 1, 15, 5, -1, 0, 3, -9, 0, '-', 0},
  };
  for (const Case& c : cases) {
    Window w(c.line);
    w.rows.SetPageSize(c.page);
    w.rows.SetExtent(c.extent);
    if (c.set_last >= 0) w.rows.SetLast(c.set_last);
    w.rows.current = c.start;
    // Drops what the setup logged, so the counts below belong to ScrollTo.
    w.surface.ClearLog();
    w.rows.ScrollTo(c.target);
    EXPECT_EQ(w.rows.last_scroll, c.last) << c.what;
    EXPECT_EQ(w.rows.current, c.now) << c.what;
    if (c.repaint == 'm') {
      // An assertion that ends the test, because the next line indexes the first move.
      ASSERT_EQ(w.surface.moves.size(), 1u) << c.what;
      EXPECT_EQ(w.surface.moves[0], (PixelMove{kClient, 0, c.dy})) << c.what;
      // Only the uncovered strip is repainted.
      const ZoneRect strip = c.dy > 0 ? ZoneRect{0, 0, c.dy, 400} : ZoneRect{300 + c.dy, 0, 300, 400};
      EXPECT_EQ(w.surface.invalidated, std::vector<ZoneRect>{strip}) << c.what;
    } else {
      EXPECT_TRUE(w.surface.moves.empty()) << c.what;
      EXPECT_EQ(w.surface.invalidated, c.repaint == 'v' ? std::vector<ZoneRect>{kClient} : std::vector<ZoneRect>{})
          << c.what;
    }
  }
}

TEST(Scrolling, TheBarShowsTheRangeOrIsDisabled) {
  Window w;
  w.rows.SetPageSize(15);
  w.rows.SetExtent(99);
  w.rows.ScrollTo(40);
  EXPECT_EQ(w.surface.bars[kVerticalBar], (ScrollBarInfo{true, 0, 99, 15, 40}));
  // The position is still 40 here; the ScrollTo below brings it back to 0 and updates the bar.
  w.rows.SetExtent(10);  // now fits: disabled, 0 to 0
  w.rows.ScrollTo(0);
  EXPECT_EQ(w.surface.bars[kVerticalBar], ScrollBarInfo{});
  // Bar codes: a line, a page, the thumb, the ends.
  w.rows.SetExtent(99);
  // The codes run in sequence on one view, so each result is the next start: 0, 1, 16, 50, 49, 85,
  // 70, 0. Only the thumb code uses the thumb value.
  struct Code {
    int code;
    std::int64_t thumb, after;
  };
  for (const Code& c : {Code{kLineDown, 0, 1}, Code{kPageDown, 0, 16}, Code{kThumbTrack, 50, 50},
                        Code{kLineUp, 0, 49}, Code{kBottom, 0, 85}, Code{kPageUp, 0, 70}, Code{kTop, 0, 0}}) {
    EXPECT_TRUE(w.rows.OnScroll(c.code, c.thumb));
    EXPECT_EQ(w.rows.current, c.after) << c.code;
  }
  EXPECT_FALSE(w.rows.OnScroll(kLineUp, 0));  // at the first position already
  EXPECT_FALSE(w.rows.OnScroll(99, 0));
}

TEST(Scrolling, PendingRegionsCollectTheStrips) {
  Window w;
  w.rows.SetPageSize(15);
  w.rows.SetExtent(99);
  w.surface.ClearLog();
  w.zone.BeginRegion();
  w.rows.LineDown();
  w.rows.LineDown();
  // Strips are held back while the region is open and reach the surface at EndRegion.
  EXPECT_TRUE(w.surface.invalidated.empty());
  w.zone.EndRegion();
  EXPECT_EQ(w.surface.invalidated.size(), 2u);
  EXPECT_EQ(w.surface.InvalidatedPixels(), 2 * 20 * 400);
}

TEST(Scrolling, FocusMoves) {
  Window w;
  w.rows.SetPageSize(15);
  w.rows.SetExtent(99);
  struct Case {
    const char* what;
    std::int64_t current, focus;
    int key;          // a navigation key, or 0 for MoveFocus(target, kind)
    std::int64_t target;
    int kind;
    std::int64_t now, focus_after;
    bool moved;  // the focus box marked moved
  };
  // Rows 0 to 14 are visible at position 0, so moving the focus to 15 scrolls by one. For target
  // 50, kind 1 leaves one row above it (49) and kind 0 puts it first (50).
  const Case cases[] = {
      {"kind 3 never scrolls", 0, 0, 0, 60, 3, 0, 60, true},
      {"home at the first position", 0, 0, kKeyHome, 0, 0, 0, 0, false},
      {"home from further down", 30, 40, kKeyHome, 0, 0, 0, 0, true},
      {"end", 0, 0, kKeyEnd, 0, 0, 85, 99, true},
      {"down inside the page", 0, 3, kKeyDown, 0, 0, 0, 4, true},
      {"down past the page keeps the row", 0, 14, kKeyDown, 0, 0, 1, 15, true},
      {"kind 1 below the page", 0, 0, 0, 50, 1, 49, 50, true},
      {"kind 0 below the page", 0, 0, 0, 50, 0, 50, 50, true},
  };
  for (const Case& c : cases) {
    w.rows.current = c.current;
    w.rows.focus = c.focus;
    // All cases share one window, so the mark left by the previous case must be cleared.
    w.zone.change = kBoxUnchanged;
    if (c.key != 0)
      EXPECT_TRUE(w.rows.OnNavigationKey(c.key, true)) << c.what;
    else
      w.rows.MoveFocus(c.target, c.kind);
    EXPECT_EQ(w.rows.current, c.now) << c.what;
    EXPECT_EQ(w.rows.focus, c.focus_after) << c.what;
    EXPECT_EQ(w.zone.change == kBoxMoved, c.moved) << c.what;
  }
  EXPECT_FALSE(w.rows.OnNavigationKey(kKeyReturn, true));
  EXPECT_FALSE(w.rows.OnNavigationKey(kKeyDown, false));
}

TEST(Scrolling, CellTextAlignments) {
  const auto width = [](std::string_view text) { return static_cast<int>(text.size()) * 7; };
  struct Case {
    int alignment, decimals;
    std::string_view text;
    int x;
  };
  // "12.5" is 28 wide and its ".5" fills exactly the two decimal places, so decimal and right
  // alignment both give 82. "123" tells them apart: 75 here, against 89 if aligned right.
  const Case cases[] = {
      {kAlignLeft, 0, "12.5", 10},
      {kAlignRight, 0, "12.5", 110 - 28},
      {kAlignCentre, 0, "12.5", (100 - 28) / 2 + 10},
      {kAlignDecimal, 2, "12.5", 14 + 110 - 14 - 28},  // the point two "0" widths from the edge
      {kAlignDecimal, 2, "123", 110 - 14 - 21},        // no point: the digits end where it would be
      {kAlignRight, 0, "", 110},
  };
  for (const Case& c : cases) {
    const int x = CellTextX(c.alignment, c.decimals, 10, 110, c.text, width);
    EXPECT_EQ(x, c.x) << c.alignment << " " << c.text;
  }
  const int x = CellTextX(kAlignDecimal, 2, 10, 110, "12.5", width);
  // The point itself lands at 82 + 14 = 96.
  EXPECT_EQ(x + width("12"), 110 - 2 * width("0"));
}

}  // namespace
}  // namespace quob::framework::display

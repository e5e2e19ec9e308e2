// The numeric rules of the painter player, on a surface that notes what it is asked to draw.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/painter/painter_player.h"
#include "graphics/style_tables.h"

namespace quob::painter {
namespace {

// Takes the place of a device under PainterPlayer: it draws nothing and keeps counts or values of
// the calls the tests look at. Pens and brushes pile up in call order, so a test reads the latest
// with back(), while SetPixel and the colour, clip and inversion calls leave no trace.
class NotingSurface : public PaintSurface {
 public:
  std::vector<PenSpec> pens;
  std::vector<BrushSpec> brushes;
  std::vector<std::size_t> polylines;  // point counts
  int lines = 0, polygons = 0, ellipses = 0, fills = 0, outlines = 0;
  // The text starts at (tx, ty) and its box at (rx, ry); the two differ when the text is bottom
  // aligned. The angle is in tenths of a degree, so 900 runs upwards.
  struct Placed {
    double tx, ty, rx, ry;
    int tenths;
    bool opaque;
  };
  std::vector<Placed> texts;
  FontChoice font;

  void SetPen(const PenSpec& p) override { pens.push_back(p); }
  void SetBrush(const BrushSpec& b) override { brushes.push_back(b); }
  void SetFont(const FontChoice& f) override { font = f; }
  void StrokePolyline(const DevicePoint*, std::size_t n) override { polylines.push_back(n); }
  void FillRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { ++fills; }
  void OutlineRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { ++outlines; }
  void FillPolygon(const DevicePoint*, int, bool) override { ++polygons; }
  void FillEllipse(double, double, double, double) override { ++ellipses; }
  void Line(DevicePoint, DevicePoint) override { ++lines; }
  void SetPixel(std::int32_t, std::int32_t, std::uint32_t) override {}
  // every character 10 pixels wide; ascent 8, descent 2, line spacing 12
  TextExtent Measure(const char* text) override {
    // Bytes are counted, so "abc" is 30 wide. Ascent plus descent is 10 against a height of 12, a
    // gap of 2 that the placement test relies on.
    return {10.0 * std::string(text).size(), 12, 8, 2, 12};
  }
  void Text(const char*, double tx, double ty, double rx, double ry, double, double, int tenths,
            bool opaque) override {
    texts.push_back({tx, ty, rx, ry, tenths, opaque});
  }
  void SetTextColour(std::uint32_t) override {}
  void SetClip(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void ClearClip() override {}
  void InvertRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
};

class PainterRules : public ::testing::Test {
 protected:
  void SetUp() override {
    // The style tables outlive a test and several tests write to them; without the reset one
    // test's colours and patterns would reach the next.
    graphics::ResetStyleTables();
    player.BeginPage();
    player.ResetMapping();
    player.ApplyTransform();
  }
  // Declared before player because members are constructed in this order and player is built on
  // it.
  NotingSurface surface;
  PainterPlayer player{surface, 1201, 601};  // line unit (1200 + 600) / 1200 = 1.5
};

TEST_F(PainterRules, ScaleWidthNeverGivesTwo) {
  // x = w · 1.5 · 4/3 + 0.5 = 2w + 0.5
  const struct {
    double width, device;
  } cases[] = {{0.95, 3}, {0.75, 3}, {0.15, 1}, {0, 1}, {1.5, 3}, {2, 4}, {2.3, 5}};
  // A truncated 2 becomes 3 and anything below 1 becomes 1: 0.95 gives 2.4, then 2, then 3, while
  // 2.3 gives 5.1 and stays 5.
  for (const auto& c : cases) EXPECT_EQ(player.ScaleWidth(c.width), c.device) << c.width;
}

TEST_F(PainterRules, LineStylesGiveWidthsAndDashesInLineUnits) {
  graphics::LineStyle(1).colour_thickness = 1;
  graphics::LineStyle(1).colour_pattern = 2;
  player.SetLineStyle(1, 1, 2);  // grid: the dots 1, 9 whatever the table says
  const PenSpec grid = surface.pens.back();
  ASSERT_EQ(grid.dash_count, 2);
  // width 3 (2 · 1 + 0.5 = 2.5 becomes 3); a dash unit is 3 line units = 4.5 pixels
  EXPECT_EQ(grid.width, 3);
  // Dashes are held as multiples of the pen width, so the check multiplies them back to pixels:
  // 4.5 / 3 = 1.5 widths, and 1.5 · 3 = 4.5.
  EXPECT_NEAR(grid.dashes[0] * grid.width, 4.5, 0.01);
  EXPECT_NEAR(grid.dashes[1] * grid.width, 40.5, 0.05);
  player.SetLineStyle(1, 1, 1);  // heavy: 1.5 line units, 3.5 → 3
  EXPECT_EQ(surface.pens.back().width, 3);
  EXPECT_EQ(surface.pens.back().dash_count, 2);  // pattern 2: 4, 4
  EXPECT_NEAR(surface.pens.back().dashes[0], 4 * 3 * 1.5 / 3, 0.01);
  graphics::LineStyle(1).colour_thickness = 0;
  player.SetLineStyle(1, 1, 0);  // the thinnest line, dashes in pixels
  EXPECT_EQ(surface.pens.back().width, 0);
  // A pen of width 0 offers nothing to divide by, so the 4 of the pattern arrives unscaled.
  EXPECT_DOUBLE_EQ(surface.pens.back().dashes[0], 4);
}

TEST_F(PainterRules, MonochromeDevicesAndModeZeroDrawGreys) {
  graphics::LineStyle(2).colour = 0x0000FF;  // red
  graphics::LineStyle(2).grey = 0.5;
  player.SetLineStyle(2, 1, 0);
  EXPECT_EQ(surface.pens.back().colour, 0x0000FFu);
  // A second argument of 0 selects the grey of the style; the monochrome player below gives that
  // grey for 1 as well.
  player.SetLineStyle(2, 0, 0);
  EXPECT_EQ(surface.pens.back().colour, 0x7F7F7Fu);  // trunc(0.5 · 255) = 127
  NotingSurface mono_surface;
  PainterPlayer mono(mono_surface, 100, 100, true);
  mono.SetLineStyle(2, 1, 0);
  EXPECT_EQ(mono_surface.pens.back().colour, 0x7F7F7Fu);
}

TEST_F(PainterRules, ShadeLevelsLightenTheFill) {
  graphics::FillStyle(3).colour = 0x000064;  // red 100
  graphics::FillStyle(3).colour_pattern = 0;
  // SetShadeLevel must leave the pen alone, so the count is taken first; SetShading further down
  // does set one.
  const std::size_t pens = surface.pens.size();
  player.SetShadeLevel(3, 1, 1, 3);  // t = 2/4: 100 · 0.5 + 127.5 = 177, 0 · 0.5 + 127.5 = 127
  // Red sits in the lowest byte, so red 177 with green and blue 127 reads 0x7F7FB1.
  EXPECT_EQ(surface.brushes.back().colour, 0x7F7FB1u);
  EXPECT_EQ(surface.pens.size(), pens);  // the pen stays
  graphics::FillStyle(3).colour_pattern = 2;
  player.SetShading(3, 1);
  EXPECT_EQ(surface.brushes.back().hatch, 2);
  EXPECT_EQ(surface.pens.back().colour, 0x000064u);
  EXPECT_EQ(surface.pens.back().width, 0);
}

TEST_F(PainterRules, LongLinesAreDrawnInPiecesOfAtMost1500Segments) {
  player.MoveTo(0, 0);
  // One MoveTo and 2999 LineTo calls make 3000 points. The first piece takes 1502, and the second
  // repeats the last of them before the remaining 1498, so it has 1499.
  for (int i = 1; i < 3000; ++i) player.LineTo(i / 3000.0, 0.5);
  player.LineDone();
  ASSERT_EQ(surface.polylines.size(), 2u);
  EXPECT_EQ(surface.polylines[0], 1502u);  // drawn when the count passes 1500
  // each piece starts where the last ended: 2999 segments in all
  EXPECT_EQ(surface.polylines[0] - 1 + surface.polylines[1] - 1, 2999u);
}

TEST_F(PainterRules, SymbolDotSizeFallsWithTheCount) {
  const struct {
    int n;
    double size;
  } cases[] = {{0, 0.01625}, {100, 0.01625}, {10000, 0.005}};
  // Counts of 0 and 100 share one size, so a count of zero needs no special care from the caller.
  for (const auto& c : cases) {
    player.SetSymbolDot(c.n);
    EXPECT_DOUBLE_EQ(player.SymbolSize(), c.size) << c.n;
  }
}

TEST_F(PainterRules, FilledStrokeSymbolsDrawUnfilledUntilTheNextDefinition) {
  graphics::SymbolStyle(1).colour_shape = 9;  // plus: its strokes start with the unfilled code
  graphics::SymbolStyle(1).colour_filled = 1;
  graphics::SymbolStyle(2).colour_shape = 1;  // a filled square
  graphics::SymbolStyle(2).colour_filled = 1;
  player.SetSymbolSize(0.02);
  player.DefineSymbol(1, 1, 0);
  player.SymbolAt(0.5, 0.5);
  const int after_plus = surface.lines;
  EXPECT_GT(after_plus, 0);
  EXPECT_EQ(surface.polygons, 0);
  // The new definition has to bring filling back: the square adds one polygon and no line, which
  // is why the line count was kept.
  player.DefineSymbol(2, 1, 0);
  player.SymbolAt(0.5, 0.5);
  EXPECT_EQ(surface.polygons, 1);
  EXPECT_EQ(surface.lines, after_plus);
}

TEST_F(PainterRules, EscapementsFollowTheCodeAndTheTurn) {
  const struct {
    int turned, code, tenths;
  } cases[] = {{0, 0, 0}, {0, 12, 900}, {0, 13, 2700}, {1, 0, 900}, {1, 12, 1800}, {1, 13, 0}};
  for (const auto& c : cases) {
    // The qualified name calls the base class's own SetViewMode, past any override. Turning adds
    // 900, and a full circle wraps: code 13 turned is 2700 + 900 = 3600, so 0.
    player.MAPINFO::SetViewMode(c.turned);
    player.SelectFont(c.code);
    EXPECT_EQ(player.Escapement(), c.tenths) << c.turned << " " << c.code;
  }
}

TEST_F(PainterRules, TextsArePlacedByAscentAndDescent) {
  // "ab": w 20, h 12; point (0.5, 0.5) is device (600, 300)
  const struct {
    int code, hjust, vjust;
    double tx, ty, rx, ry;
  } cases[] = {
      {0, 1, 1, 590, 294, 590, 294},    // centred: half of w and of h
      {0, 2, 2, 580, 300, 580, 300},    // right, top
      {0, 3, 3, 600, 290, 600, 288},    // bottom: the box by h, the text by (A + D) / L · h = 10
      {12, 1, 1, 594, 310, 594, 310},   // upwards: across by h/2, along by w/2
  };
  // Centring moves a horizontal text left by 10, from 600 to 590, and right alignment by 20. With
  // code 12 the text climbs, so half its width moves the start down instead, to 300 + 10 = 310.
  for (const auto& c : cases) {
    player.SelectFont(c.code);
    surface.texts.clear();
    player.DrawText("ab", c.hjust, c.vjust, 2, 0.5, 0.5);
    ASSERT_EQ(surface.texts.size(), 1u);
    const auto& t = surface.texts[0];
    EXPECT_DOUBLE_EQ(t.tx, c.tx) << c.code << c.hjust << c.vjust;
    EXPECT_DOUBLE_EQ(t.ty, c.ty) << c.code << c.hjust << c.vjust;
    EXPECT_DOUBLE_EQ(t.rx, c.rx) << c.code << c.hjust << c.vjust;
    EXPECT_DOUBLE_EQ(t.ry, c.ry) << c.code << c.hjust << c.vjust;
    EXPECT_EQ(t.tenths, c.code == 12 ? 900 : 0);
    EXPECT_FALSE(t.opaque);
  }
  player.SelectFont(0);
  // The fourth argument decides the background: 1 makes it opaque, 2 in the loop above does not.
  player.DrawText("ab", 1, 1, 1, 0.5, 0.5);
  EXPECT_TRUE(surface.texts.back().opaque);
}

TEST_F(PainterRules, MeasuredTextsAreFractionsOfTheViewport) {
  double w = 0, h = 0;
  player.SelectFont(0);
  player.MeasureText("abc", &w, &h);
  // Sizes are divided by the full 1201 by 601 pixels, whereas positions scale by 1200 and 600.
  EXPECT_NEAR(w, 30.0 / 1201, 1e-12);
  EXPECT_NEAR(h, 12.0 / 601, 1e-12);
  player.SelectFont(12);  // vertical: width and height exchanged
  player.MeasureText("abc", &w, &h);
  EXPECT_NEAR(w, 12.0 / 1201, 1e-12);
  EXPECT_NEAR(h, 30.0 / 601, 1e-12);
}

}  // namespace
}  // namespace quob::painter

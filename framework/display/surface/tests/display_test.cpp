// The display on a recording surface with widths in closed form (every character 7 pixels,
// "." 3): the x of a cell's text for each alignment, the decimal point two "0" widths from
// the right edge, borders, use counts back at 0, and the table font with the text factor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/display/surface/display.h"
#include "framework/display/surface/display_font.h"
#include "runtime/settings/settings_table.h"

namespace quob::framework::display {
namespace {

struct RecordingSurface : painter::PaintSurface {
  void SetPen(const painter::PenSpec& p) override { pen = p; }
  void SetBrush(const painter::BrushSpec& b) override { brush = b; }
  void SetFont(const painter::FontChoice& f) override {
    font = f;
    ++fonts_set;
  }
  void StrokePolyline(const painter::DevicePoint*, std::size_t) override {}
  void FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override {
    fills.push_back({y, x, y + h, x + w});
    fill_colour = brush.colour;
  }
  void OutlineRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { ++outlines; }
  void FillPolygon(const painter::DevicePoint*, int, bool) override {}
  void FillEllipse(double, double, double, double) override {}
  void Line(painter::DevicePoint from, painter::DevicePoint to) override { lines.push_back({from.x, from.y, to.x, to.y}); }
  void SetPixel(std::int32_t, std::int32_t, std::uint32_t) override {}
  painter::TextExtent Measure(const char* text) override {
    double w = 0;
    for (const char* c = text; *c; ++c) w += *c == '.' ? 3 : 7;
    return {w, 16, 12, 4, 18};
  }
  void Text(const char* text, double tx, double ty, double, double, double, double, int, bool) override {
    texts.push_back({text, tx, ty});
    text_colour = set_text_colour;
  }
  void SetTextColour(std::uint32_t colour) override { set_text_colour = colour; }
  void SetClip(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override {
    ops.push_back({'C', x, y, w, h});
  }
  void ClearClip() override { ops.push_back({'c', 0, 0, 0, 0}); }
  void InvertRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override {
    ops.push_back({'I', x, y, w, h});
  }
  struct Drawn {
    std::string text;
    double x, y;
  };
  painter::PenSpec pen;
  painter::BrushSpec brush;
  painter::FontChoice font;
  int fonts_set = 0, outlines = 0;
  std::uint32_t fill_colour = 0, text_colour = 0, set_text_colour = 0;
  struct Op {
    char kind;  // C clip, c clear, I invert
    int x, y, w, h;
    bool operator==(const Op&) const = default;
  };
  std::vector<Op> ops;
  std::vector<ZoneRect> fills;
  std::vector<std::vector<int>> lines;
  std::vector<Drawn> texts;
};

class Display : public ::testing::Test {
 protected:
  void SetUp() override { display_.SetSurface(&surface_); }
  void TearDown() override {
    SetTableFontHook({});
    SetScreenDpiHook({});
    SetTextWidthHook({});
    runtime::ResetSettings();
  }
  RecordingSurface surface_;
  EDisplay display_;
};

TEST_F(Display, CellTextByAlignment) {
  const ZoneRect cell{20, 100, 38, 200};
  const struct {
    int alignment, decimals, offset;
    const char* text;
    double x;
  } cases[] = {
      {0, 0, 0, "abc", 100},                    // left
      {1, 0, 0, "abc", 200 - 21},               // right
      {2, 0, 0, "abc", (200 - 100 - 21) / 2 + 100},  // centred (integer division)
      {5, 2, 0, "12.5", 3 + 7 + 200 - 14 - 24},  // the "." lies 14 (two "0") from the edge
      {5, 2, 0, "7", 200 - 14 - 7},             // no point: the number ends there
      {0, 0, 30, "abc", 70},                    // the horizontal offset moves it left
  };
  for (const auto& c : cases) {
    surface_.texts.clear();
    display_.DrawCellText(c.offset, cell, cell, kCellNormal, {c.alignment, c.decimals, 0}, c.text);
    ASSERT_EQ(surface_.texts.size(), 1u) << c.text;
    EXPECT_EQ(surface_.texts[0].x, c.x) << c.alignment << " " << c.text;
    EXPECT_EQ(surface_.texts[0].y, 20);
  }
  EXPECT_EQ(display_.DcUses(), 0);
  EXPECT_EQ(display_.FontUses(), 0);
}

TEST_F(Display, CellColoursAndBorders) {
  const ZoneRect clip{0, 0, 10, 20};
  display_.DrawCellText(0, clip, clip, kCellHighlight, {0, 0, kBorderLeft | kBorderBottom}, "");
  EXPECT_TRUE(surface_.texts.empty());  // no text: only the background
  EXPECT_EQ(surface_.fills.back(), clip);
  EXPECT_EQ(surface_.fill_colour, display_.Highlight());
  EXPECT_EQ(surface_.lines, (std::vector<std::vector<int>>{{0, 0, 0, 9}, {0, 9, 19, 9}}));
  display_.DrawCellText(0, clip, clip, kCellButton, {0, 0, kBorderRight | kBorderTop}, "x");
  EXPECT_EQ(surface_.fill_colour, display_.ButtonFace());
  EXPECT_EQ(surface_.text_colour, display_.ButtonText());
  EXPECT_EQ(surface_.lines.size(), 4u);
}

TEST_F(Display, ClipOnlyClearedWhenSetAndTheFrameInvertedEdgeOnly) {
  using Op = RecordingSurface::Op;
  display_.ClearClip();  // no clip set: the surface is not touched
  EXPECT_TRUE(surface_.ops.empty());
  display_.SetClipRect({10, 20, 40, 70});  // top, left, bottom, right
  EXPECT_TRUE(display_.ClipSet());
  display_.ClearClip();
  display_.ClearClip();  // the second finds no clip
  EXPECT_FALSE(display_.ClipSet());
  // The frame: the whole rectangle, then the rectangle one pixel in on every side.
  display_.InvertFrame({10, 20, 40, 70});
  display_.InvertFrame({0, 0, 2, 5});  // too thin for an inside: inverted once
  EXPECT_EQ(surface_.ops, (std::vector<Op>{{'C', 20, 10, 50, 30},
                                           {'c', 0, 0, 0, 0},
                                           {'I', 20, 10, 50, 30},
                                           {'I', 21, 11, 48, 28},
                                           {'I', 0, 0, 5, 2}}));
  display_.SetClipRect({0, 0, 5, 5});
  RecordingSurface next;
  display_.SetSurface(&next);  // the next paint starts without the old clip
  EXPECT_FALSE(display_.ClipSet());
  EXPECT_EQ(display_.DcUses(), 0);
}

// After a paint the overlays come back: the drop frame only in state 1, a hidden box that
// now has a place is shown and marked, and only a box of kind 1 is drawn.
TEST_F(Display, OverlaysAreRedrawnAfterAPaint) {
  struct Box : EFocusBoxHandler {
    bool FocusBoxRect(ZoneRect& r) const override {
      if (!has_place) return false;
      r = {4, 6, 20, 30};
      return true;
    }
    bool has_place = false;
  };
  using Op = RecordingSurface::Op;
  const ZoneRect frame{10, 20, 40, 70};
  const struct {
    int drop_state, kind;
    bool has_place;
    int shown_after, change_after, outlines;
    std::vector<Op> ops;
  } cases[] = {
      {0, 1, false, 0, kBoxUnchanged, 0, {}},
      {2, 1, false, 0, kBoxUnchanged, 0, {}},
      {1, 1, false, 0, kBoxUnchanged, 0, {{'I', 20, 10, 50, 30}, {'I', 21, 11, 48, 28}}},
      {0, 1, true, 1, kBoxShown, 1, {}},
      {0, 0, true, 1, kBoxShown, 0, {}},  // shown, but a box of kind 0 is not drawn
  };
  for (const auto& c : cases) {
    RecordingSurface surface;
    display_.SetSurface(&surface);
    Box box;
    box.kind = c.kind;
    box.has_place = c.has_place;
    display_.RedrawOverlays(c.drop_state, frame, box);
    EXPECT_EQ(box.shown, c.shown_after) << c.drop_state << c.kind << c.has_place;
    EXPECT_EQ(box.change, c.change_after) << c.drop_state << c.kind << c.has_place;
    EXPECT_EQ(surface.outlines, c.outlines) << c.drop_state << c.kind << c.has_place;
    EXPECT_EQ(surface.ops, c.ops) << c.drop_state << c.kind << c.has_place;
    if (c.has_place) {
      EXPECT_EQ(box.last_box.right, 30);
    }
    EXPECT_EQ(display_.DcUses(), 0);
  }
  // A box already shown keeps its last place and is drawn there.
  RecordingSurface surface;
  display_.SetSurface(&surface);
  Box shown;
  shown.kind = 1;
  shown.shown = 1;
  shown.last_box = {1, 2, 3, 4};
  display_.RedrawOverlays(0, frame, shown);
  EXPECT_EQ(surface.outlines, 1);
  EXPECT_EQ(shown.last_box.right, 4);
  EXPECT_EQ(shown.change, kBoxUnchanged);
}

TEST_F(Display, NestedCallsShareOneFontAndCountsReturnToZero) {
  EXPECT_EQ(display_.TextWidth(3, '0'), 21);
  EXPECT_EQ(display_.TextWidth(0, '0'), 0);
  EXPECT_EQ(display_.TextWidth(-2, '0'), 0);
  EXPECT_EQ(display_.TextWidth(1000, '0'), 255 * 7);  // counts stay below 256
  const FontMetrics m = display_.GetFontMetrics();
  EXPECT_EQ(m.char_width, 7);
  EXPECT_EQ(m.line_height, 18);
  display_.AcquireDC();
  display_.SelectFont();
  const int set = surface_.fonts_set;
  display_.DrawCellText(0, {0, 0, 10, 50}, {0, 0, 10, 50}, 0, {}, "nested");
  EXPECT_EQ(surface_.fonts_set, set);  // the font of the outer use serves the nested call
  display_.ReleaseFont();
  display_.ReleaseDC();
  EXPECT_EQ(display_.DcUses(), 0);
  EXPECT_EQ(display_.FontUses(), 0);
  EDisplay idle;  // no surface: drawing does nothing
  idle.DrawCellText(0, {}, {}, 0, {}, "x");
  EXPECT_EQ(idle.TextWidth(2, 'x'), 0);
}

TEST_F(Display, TableFontAndTextFactor) {
  const struct {
    int accessible;
    double dpi;
    double scaled;  // ScaleByTextFactor(10)
    int pixels;     // the default font's height: points * 96 / 72, rounded
  } cases[] = {{1, 96, 10, 13}, {1, 120, 12.5, 17}, {1, 144, 15, 20}, {0, 144, 10, 13}};
  for (const auto& c : cases) {
    runtime::Settings().accessible = c.accessible;
    SetScreenDpiHook([&] { return c.dpi; });
    EXPECT_DOUBLE_EQ(ScaleByTextFactor(10), c.scaled);
    const painter::FontChoice f = CreateTableFont();
    EXPECT_EQ(f.face, "Calibri");
    EXPECT_EQ(f.pixels, c.pixels) << c.dpi;
  }
  SetTableFontHook([] { return painter::FontChoice{"Courier New", 15, false, false}; });
  display_.DrawCellText(0, {0, 0, 10, 50}, {0, 0, 10, 50}, 0, {}, "x");
  EXPECT_EQ(surface_.font.face, "Courier New");
  SetTextWidthHook([](const painter::FontChoice&, std::string_view t) { return 10.0 * static_cast<double>(t.size()); });
  EXPECT_EQ(display_.TextWidth(3, 'x'), 30);  // the measuring hook wins over the surface
}

}  // namespace
}  // namespace quob::framework::display

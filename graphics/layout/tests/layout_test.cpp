// Layout of families and keys, and the fitting of the page, against the closed forms.
#include <gtest/gtest.h>

#include <string>

#include "graphics/graph_geometry.h"
#include "graphics/graph_source.h"
#include "graphics/json_graph.h"
#include "graphics/layout/layout_player.h"
#include "graphics/layout/tests/layout_trace.h"

namespace quob::graphics {
namespace {

using testing::LayoutTrace;

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

SeriesFamilyItem Family(int style, int start, int end, int series, const std::vector<int>& entries) {
  SeriesFamilyItem item;
  item.header = {series, start, end, style, 1, 2, 0};
  for (int s = 0; s < series; ++s) {
    SeriesFamilyItem::Series one;
    one.id = s + 7;
    for (int e : entries) one.values.push_back({e, 0.5});
    item.series.push_back(one);
  }
  return item;
}

KeyItem Key(int position, double height, double width, std::vector<std::string> texts, int rep = 4) {
  KeyItem key;
  key.position = position, key.mode = 1, key.box = 0, key.height = height, key.width = width;
  for (std::size_t i = 0; i < texts.size(); ++i) key.keys.push_back({static_cast<int>(i) + 1, rep, texts[i]});
  return key;
}

// The figures of the layout, each from its closed form.
TEST(LayoutNumbers, PageFittingKeysAndSlots) {
  {  // a device twice as wide as high, a 10 x 7.5 page: r = 1.5
    JSONGraph graph;
    graph.BeginGraph(10, 7.5);
    std::unique_ptr<GraphSource> source(graph.MakeSource());
    source->page_size_flag = true, source->page_width = 10, source->page_height = 7.5;
    LayoutTrace p;
    p.SetSource(source.get());
    p.SetDeviceExtent(2000, 1000);
    p.FitToDevice(1, 1);
    p.ResetMapping();
    EXPECT_NEAR(p.Device()[0], 2.0 / 3, 1e-15);
    EXPECT_NEAR(p.Device()[2], 1.0 / 6, 1e-15);
    EXPECT_EQ(p.Device()[4], 1);
    EXPECT_EQ(p.Device()[5], 0);
    source->page_size_flag = false;  // no page size: the identity
    p.FitToDevice(1, 1);
    p.ResetMapping();
    EXPECT_EQ(p.Device(), kIdentity);
  }
  {  // a key at Below with H = 0.1 (one line: 0.75 L + L + 0.25 L, L = 0.05)
    LayoutTrace p;
    p.line_height = 0.005;
    p.SetFontSize(10);
    p.DrawKeyBox(Key(7, 0, 0, {"ab"}));
    EXPECT_EQ(p.FontSize(), 10);
    EXPECT_NEAR(p.Viewport()[4], 0.88375, 1e-12);
    EXPECT_NEAR(p.Viewport()[5], 0.11625, 1e-12);
    EXPECT_EQ(p.Viewport()[0], 1);
  }
  {  // a key overfull by R = 1.5 at 14 points is drawn at trunc(14 / 1.5) = 9 points
    LayoutTrace p;
    p.char_width = 1.0 / 56;  // box width at 60 points: 6 characters of 60/56
    p.SetFontSize(14);
    p.DrawKeyBox(Key(7, 0, 0, {"ab"}));
    EXPECT_EQ(p.FontSize(), 9);
  }
  {  // 100 entries: slots of 0.009 from 0.05 to 0.95
    LayoutTrace p;
    std::vector<int> all;
    for (int e = 1; e <= 100; ++e) all.push_back(e);
    p.DrawSeriesFamily(Family(7, 1, 100, 1, all));
    EXPECT_EQ(p.text.find("MoveTo 0.05 0.5\nLineTo 0.059 0.5\n"), p.text.find("MoveTo"));
    EXPECT_NE(p.text.find("LineTo 0.95 0.5\nLineDone\n"), std::string::npos);
  }
  {  // 70000 entries: halved twice to c = 17500, e = 0.225
    EntrySlots slots;
    slots.Init(1, 70000);
    EXPECT_EQ(slots.divisor, 17500);
    EXPECT_EQ(slots.width, 0.225);
    LayoutTrace p;
    p.DrawSeriesFamily(Family(7, 1, 70000, 1, {1}));
    EXPECT_NE(p.text.find("LineTo " + TraceNumber(0.05 + 0.225 / 17500)), std::string::npos) << p.text;
  }
}

TEST(SeriesFamily, GapsBarsAndSymbols) {
  {  // entries 1, 2, 5 as a line: the gap is bridged by a grid-kind line
    LayoutTrace p;
    p.DrawSeriesFamily(Family(1, 1, 5, 1, {1, 2, 5}));
    EXPECT_EQ(p.text,
              "SetLineStyle 7 1 0\nMoveTo 0.14 0.5\nLineTo 0.32 0.5\nLineDone\nSetLineStyle 7 1 2\n"
              "MoveTo 0.32 0.5\nLineTo 0.86 0.5\nLineDone\nSetLineStyle 7 1 0\nMoveTo 0.86 0.5\n"
              "LineDone\n");
  }
  {  // two simple bars over 10 entries: gapped, each 0.4 of the slot, side by side
    LayoutTrace p;
    p.DrawSeriesFamily(Family(3, 1, 10, 2, {1}));
    EXPECT_NE(p.text.find("Box 0.059 0 0.095 0.5 1"), std::string::npos) << p.text;
    EXPECT_NE(p.text.find("Box 0.095 0 0.131 0.5 1"), std::string::npos) << p.text;
  }
  {  // symbols over 100 entries: size 0.01625, a symbol on every fourth entry
    LayoutTrace p;
    std::vector<int> all;
    for (int e = 1; e <= 100; ++e) all.push_back(e);
    p.DrawSeriesFamily(Family(8, 1, 100, 1, all));
    EXPECT_EQ(p.text.find("SetSymbolSize 0.01625\n"), 0u);
    EXPECT_EQ(Count(p.text, "SymbolAt"), 25);
  }
}

TEST(EntryFamily, FanBandsAndStackedBars) {
  EntryFamilyItem fan;
  fan.header = {5, 1, 2, 10, 1, 2, 0};
  fan.ids = {3, 4, 5, 6, 7};
  fan.entries.resize(2);
  for (auto& e : fan.entries)
    for (int i = 0; i < 5; ++i) e.push_back({i, 0.1 * (i + 1)});
  LayoutTrace p;
  p.DrawEntryFamily(fan);
  EXPECT_EQ(Count(p.text, "Polygon"), 4);
  const std::size_t first = p.text.find("SetShadeLevel");
  EXPECT_EQ(p.text.substr(first, 4 * 22).find("SetShadeLevel 3 1 1 2"), 0u);
  for (const char* level : {"3 1 1 2", "3 1 0 2"}) EXPECT_EQ(Count(p.text, level), 2) << level;

  EntryFamilyItem stack;
  stack.header = {2, 1, 1, 4, 1, 2, 0.5};
  stack.ids = {1, 2};
  stack.entries = {{{0, 0.7}, {1, 0.2}}};
  LayoutTrace q;
  q.DrawEntryFamily(stack);
  EXPECT_NE(q.text.find("Box 0.14 0.5 0.86 0.7 1"), std::string::npos) << q.text;
  EXPECT_NE(q.text.find("Box 0.14 0.2 0.86 0.5 1"), std::string::npos) << q.text;
}

TEST(Scatter, BarsOfOnePointAndSteps) {
  ScatterItem one;
  one.style = 4, one.mode = 0, one.pts = 1, one.pair_count = 1;
  one.pairs = {{2, {{0.5, 0.5}}}};
  LayoutTrace p;
  p.DrawScatter(one);
  EXPECT_EQ(p.text, "SetShading 2 0 0\n");  // no bar and no line end

  ScatterItem bars = one;
  bars.pairs = {{2, {{0.2, 0.5}, {0.4, 0.6}}}};
  LayoutTrace q;
  q.DrawScatter(bars);
  EXPECT_EQ(q.text, "SetShading 2 0 0\nBox 0.1 0.5 0.3 0 1\nBox 0.3 0.6 0.5 0 1\nLineDone\n");
}

TEST(KeyBox, ColumnsSamplesAndEmptyKeys) {
  {  // a key without entries draws nothing and keeps the mapping
    LayoutTrace p;
    p.SetFontSize(14);
    p.text.clear();
    p.DrawKeyBox(Key(7, 0, 0, {}));
    EXPECT_EQ(p.text, "");
    EXPECT_EQ(p.Viewport(), kIdentity);
  }
  {  // three entries in a third of the page: one column when it fits
    LayoutTrace p;
    p.SetFontSize(14);
    p.DrawKeyBox(Key(3, 1.0 / 3, 1.0 / 3, {"a", "b", "c"}, 2));
    EXPECT_EQ(p.FontSize(), 14);
    EXPECT_EQ(Count(p.text, "DrawText"), 3);
    // one column 12 characters wide; the texts after the margin, sample and gap (9)
    EXPECT_NE(p.text.find("DrawText \"a\" 3 1 " + TraceNumber(1 - 12 * 0.014 + 9 * 0.014)), std::string::npos)
        << p.text;
  }
  {  // two entries too high for one column: two columns fit across
    LayoutTrace p;
    p.line_height = 0.01, p.char_width = 0.0005;
    p.SetFontSize(14);
    p.DrawKeyBox(Key(3, 1.0 / 3, 1.0 / 3, {"a", "b"}));
    EXPECT_EQ(p.FontSize(), 14);
    // the second column's text: past the box margin, the first text and its margin
    EXPECT_NE(p.text.find("DrawText \"b\" 3 1 " + TraceNumber(1 - 8 * 0.007 + 5 * 0.007)), std::string::npos)
        << p.text;
  }
}

TEST(Axes, LabelStepsMarginsAndTitles) {
  {  // 10 categories on a plot 0.5 high, labels 0.07 high: every second tick is labelled
    LayoutTrace p;
    p.line_height = 0.007;
    p.SetFontSize(10);
    p.SetPlotBox(0.75, 0.1, 0.25, 0.9);
    AxisItem axis;
    axis.where = 1, axis.what = 1, axis.categories = 10, axis.min_string = "0", axis.max_string = "10";
    for (int i = 0; i <= 10; ++i) axis.strings.push_back(std::to_string(i));
    p.DrawVAxis(axis);
    EXPECT_EQ(Count(p.text, "DrawText"), 6);
    EXPECT_NE(p.text.find("DrawText \"2\" 2 1 0.1 0.35"), std::string::npos) << p.text;
    EXPECT_EQ(p.text.find("DrawText \"1\""), std::string::npos);
    EXPECT_EQ(Count(p.text, "LineDone"), 11);  // a tick on every category
    axis.where = 4;  // None: neither labels nor ticks, not even grid lines
    axis.what = 3;
    p.text.clear();
    p.DrawVAxis(axis);
    EXPECT_EQ(p.text, "SetLineStyle 0 0 0\n");
  }
  {  // the margins of the vertical-axis setup: 258 moves only the right edge, 257 the left
    const struct {
      int position;
      double left, right;
    } cases[] = {{1, 0.06, 1}, {3, 0.06, 0.94}, {257, 0.06, 0.5}, {258, 0.5, 0.94}, {4, 0, 1}};
    for (const auto& c : cases) {
      LayoutTrace p;
      p.SetFontSize(10);  // "000": 0.03 wide, so a character is 0.01
      p.SetPlotBox(1, 0.5, 0, 0.5);
      VAxisInitItem init;
      init.position = c.position, init.style = 1, init.min_value = "-1.5", init.max_value = "10";
      p.VAxisMargin(init);  // g = 0.04 and t = 0.02 (Outside)
      EXPECT_NEAR(p.PlotLeft(), c.left, 1e-12) << c.position;
      EXPECT_NEAR(p.PlotRight(), c.right, 1e-12) << c.position;
    }
  }
  {  // label strings that never overlap sit in one row; overlapping ones alternate in two
    for (const int width : {1, 20}) {
      LayoutTrace p;
      p.SetFontSize(10);  // characters 0.01 wide, lines 0.02 high
      AxisStringsItem item;
      item.type = 1, item.pos = 1, item.ticks = 1, item.centered = 1;
      for (int i = 0; i < 6; ++i) item.strings.push_back(std::string(static_cast<std::size_t>(width), 'a' + i));
      p.DrawHAxisStrings(item);
      const int rows = width == 1 ? 1 : 2;
      EXPECT_NEAR(p.PlotBottom(), rows * 0.02, 1e-12) << width;  // half text height 0 here
      if (rows == 2) {
        EXPECT_NE(p.text.find("DrawText \"aaaaaaaaaaaaaaaaaaaa\" 1 2 " + TraceNumber(1.0 / 12) + " 0.04"), std::string::npos) << p.text;
        EXPECT_NE(p.text.find("DrawText \"bbbbbbbbbbbbbbbbbbbb\" 1 2 " + TraceNumber(3.0 / 12) + " 0.02"), std::string::npos) << p.text;
      }
    }
  }
  {  // matrix labels: margins of the widest and highest labels, cells centred, then the work area
    LayoutTrace p;
    p.SetFontSize(10);
    MatrixLabelsItem m;
    m.vpos = 1, m.hpos = 1, m.vcells = 2, m.hcells = 2;
    m.vstrings = {"ab", "abcd"}, m.hstrings = {"x", "y"};
    p.DrawMatrixLabels(m);
    EXPECT_NE(p.text.find("DrawText \"abcd\" 2 2 0.04 " + TraceNumber(1 - 3 * 0.98 / 4 + 0.01)), std::string::npos) << p.text;
    EXPECT_NE(p.text.find("DrawText \"y\" 1 2 " + TraceNumber(0.04 + 3 * 0.96 / 4) + " 0.02"), std::string::npos) << p.text;
    EXPECT_NEAR(p.Viewport()[0], 0.96, 1e-12);  // the unit square now fills the cells
    EXPECT_NEAR(p.Viewport()[5], 0.02, 1e-12);
  }
  {  // a header of two lines takes 2.5 line heights from the top
    LayoutTrace p;
    p.SetFontSize(10);  // lines 0.02 high
    LabelItem header;
    header.label = "Output\\\\and prices";
    p.DrawHeader(header);
    EXPECT_NEAR(p.PlotTop(), 1 - 2.5 * 0.02, 1e-12);
    EXPECT_NE(p.text.find("DrawText \"and prices\" 1 2 0.5 0.98"), std::string::npos) << p.text;
    EXPECT_EQ(p.MeasureTextBlock("a\\b").total, 0.02);  // one backslash: one line
  }
}

}  // namespace
}  // namespace quob::graphics

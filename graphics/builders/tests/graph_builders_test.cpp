// The graph builders' rules, each shown by the trace of a recording played back.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "graphics/builders/attached_labels.h"
#include "graphics/builders/axis_scale.h"
#include "graphics/builders/family_range.h"
#include "graphics/builders/family_recording.h"
#include "graphics/builders/highlights.h"
#include "graphics/builders/pane_placement.h"
#include "graphics/builders/scatter_recording.h"
#include "graphics/builders/value_lines.h"
#include "graphics/graph_source.h"
#include "graphics/json_graph.h"
#include "graphics/trace_player.h"
#include "runtime/missing_value.h"

namespace quob::graphics {
namespace {

const double kNA = runtime::MissingValue();

// A recording through the JSON recorder, played onto the trace player.
class Recording {
 public:
  Recording() { recorder.BeginGraph(0, 0); }
  std::string Trace() {
    std::unique_ptr<GraphSource> source(recorder.MakeSource());
    TracePlayer player;
    PlaySource(*source, player);
    return player.Text();
  }
  //! The trace lines that begin with the word.
  std::string Lines(const std::string& word) {
    const std::string all = Trace();
    std::string out;
    std::size_t at = 0;
    while (at < all.size()) {
      const std::size_t end = all.find('\n', at);
      if (all.compare(at, word.size(), word) == 0) out += all.substr(at, end - at) + "\n";
      at = end + 1;
    }
    return out;
  }
  JSONGraph recorder;
};

GraphFamily FamilyOf(const std::vector<GraphSeriesItem>& items, std::int64_t start, std::int64_t end, int style) {
  GraphFamily f;
  f.count = static_cast<std::int64_t>(items.size());
  f.start = start, f.end = end;
  f.items = items.data();
  f.style = style;
  return f;
}

TEST(GraphBuilders, FamilyRangesArePlainOrStackedAndEmptyFamiliesGiveZero) {
  const double missing[3] = {kNA, kNA, kNA};
  std::vector<GraphSeriesItem> none = {{missing, 1, 3}};
  double lo = 7, hi = 7;
  EXPECT_FALSE(FamilyRange(FamilyOf(none, 1, 3, 1), &lo, &hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);

  // One entry with 2, -1 and 3 stacked: the sums run from -1 to 5, and 2, -1, 5 are recorded.
  const double a[1] = {2}, b[1] = {-1}, c[1] = {3};
  std::vector<GraphSeriesItem> stack = {{a, 1, 1}, {b, 1, 1}, {c, 1, 1}};
  GraphFamily f = FamilyOf(stack, 1, 1, 4);
  ASSERT_TRUE(FamilyRange(f, &lo, &hi));
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, 5);
  f.style = 1;
  ASSERT_TRUE(FamilyRange(f, &lo, &hi));
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, 3);
  f.style = 4;
  f.vertical.Init(0, 1, -1, 5, 0);
  Recording rec;
  RecordFamilyByEntry(rec.recorder, f);
  // Series 0, 1, 2 at 2, -1 and the running positive sum 5, mapped onto 0..1 over -1..5;
  // 0 sits at 1/6.
  EXPECT_EQ(rec.Lines("DrawEntryFamily"), "DrawEntryFamily 3 1 1 4 1 2 0.166666667 3 1 2 3 | 3 0 0.5 1 0 2 1\n");
}

TEST(GraphBuilders, ScatterRangesWidenByHalfAPointSpacingForBars) {
  const double x[5] = {1, 2, 3, 4, 5}, y[5] = {2, kNA, 4, 6, 8};
  std::vector<GraphSeriesItem> xs = {{x, 1, 5}}, ys = {{y, 1, 5}};
  GraphFamily f = FamilyOf(xs, 1, 5, 1);
  f.vertical_items = ys.data();
  double x0, x1, y0, y1;
  ASSERT_TRUE(ScatterRanges(f, false, &x0, &x1, &y0, &y1));
  EXPECT_EQ(x0, 1);
  EXPECT_EQ(x1, 5);
  EXPECT_EQ(y0, 2);
  EXPECT_EQ(y1, 8);
  ASSERT_TRUE(ScatterRanges(f, true, &x0, &x1, &y0, &y1));
  EXPECT_DOUBLE_EQ(x0, 0.5);
  EXPECT_DOUBLE_EQ(x1, 5.5);
  // The missing value is a gap: ScatterMappingsDone ends the first run of points.
  f.horizontal.Init(0, 1, 0, 10, 0);
  f.vertical.Init(0, 1, 0, 10, 0);
  f.scatter_style = 3;
  Recording rec;
  RecordScatterFamily(rec.recorder, f);
  EXPECT_NE(rec.Lines("DrawScatter").find("DrawScatter 3 1 5 1"), std::string::npos);
}

TEST(GraphBuilders, NiceAxisEndsAreWholeBinsAroundTheData) {
  Recording rec;
  AxisSetup setup;
  double lo = 3, hi = 8;
  ComputeAxisScale(rec.recorder, &lo, &hi, setup);
  const double w = setup.bins.BinWidth();
  EXPECT_LE(lo, 3);
  EXPECT_GE(hi, 8);
  EXPECT_DOUBLE_EQ(std::remainder(lo, w), 0.0);
  EXPECT_NEAR((hi - lo) / w, setup.bins.count, 1e-12);
  EXPECT_GE(setup.bins.count, 3);
  EXPECT_LE(setup.bins.count, 9);
  EXPECT_EQ(rec.Lines("VAxisMargin").substr(0, 16), "VAxisMargin 1 1 ");
  // A horizontal scale is chosen the same way but records nothing.
  Recording none;
  AxisSetup h;
  h.scale_type = 1;
  double a = 3, b = 8;
  ComputeAxisScale(none.recorder, &a, &b, h);
  EXPECT_EQ(none.Lines("VAxisMargin"), "");
  // Explicit ticks widen the ends to every tick that is not missing.
  const double ticks[3] = {-2, 10, kNA};
  AxisSetup user;
  user.ticks = ticks;
  user.tick_count = 3;
  double c = 3, d = 8;
  RecordAxisInit(none.recorder, user, &c, &d, false);
  EXPECT_EQ(c, -2);
  EXPECT_EQ(d, 10);
}

TEST(GraphBuilders, ShadedRunsAndGridLinesAreOffsetsFromTheRangeStart) {
  const double shade[6] = {0, 1, 1, 0, kNA, 2};
  const double grid[6] = {1, 0, 0, kNA, 0, 3};
  Recording rec;
  RecordHighlights(rec.recorder, grid, shade, 6);
  // The run reaching the end records the number of entries as its end.
  EXPECT_EQ(rec.Lines("DrawHighlights"), "DrawHighlights 2 1 3 5 6 2 0 5\n");
}

TEST(GraphBuilders, StraightLinesAreClippedToTheDataRectangle) {
  AxisMapping h, v;
  h.Init(0, 1, 0, 10, 0);
  v.Init(0, 1, 0, 4, 0);
  const std::vector<std::array<double, 2>> rows = {{5, 0}, {1, 1}, {2, 0}, {-20, 1}};
  Recording rec;
  RecordLines(rec.recorder, rows, h, v);
  // y = 5 misses 0..4; y = 1 + x runs from x 0 to 3; y = 2 spans the plot; y = x - 20 misses.
  EXPECT_EQ(rec.Lines("DrawHairLine"), "DrawHairLine 0 0.25 0.3 1\nDrawHairLine 0 0.5 1 0.5\n");
}

TEST(GraphBuilders, PanesOfTwoByTwoFillDownTheColumnsFirst) {
  Recording rec;
  rec.recorder.CurrentLevel() = 0;
  PaneLevel& level = rec.recorder.PaneLevels()[0];
  level.columns = level.rows = 2;
  level.column = level.row = 1;
  level.fill_order = 1;
  for (int k = 0; k < 4; ++k) {
    PlacePane(rec.recorder, 0, 0);
    rec.recorder.ViewportPop();
  }
  // (row 1, column 1), (2, 1), (1, 2), (2, 2): row 1 is the top half.
  EXPECT_EQ(rec.Lines("ComposeViewport"),
            "ComposeViewport 0.5 0 0 0 0.5 0.5\nComposeViewport 0.5 0 0 0 0.5 0\n"
            "ComposeViewport 0.5 0 0.5 0 0.5 0.5\nComposeViewport 0.5 0 0.5 0 0.5 0\n");
  // Outside a page the pane is the whole viewport.
  Recording plain;
  PlacePane(plain.recorder, 2, 2);
  EXPECT_EQ(plain.Lines("ComposeViewport"), "ComposeViewport 1 0 0 0 1 0\n");
}

TEST(GraphBuilders, AttachedLabelsGoWhereTheLineHasRoomAndSkipEmptySeries) {
  std::vector<double> low(40), high(40), missing(40, kNA);
  for (int i = 0; i < 40; ++i) low[static_cast<std::size_t>(i)] = 1, high[static_cast<std::size_t>(i)] = 9;
  std::vector<GraphSeriesItem> items = {{low.data(), 1, 40}, {high.data(), 1, 40}, {missing.data(), 1, 40}};
  GraphFamily f = FamilyOf(items, 1, 40, 1);
  f.vertical.Init(0, 1, 0, 10, 0);
  const char* labels[3] = {"low", "high", "none"};
  Recording rec;
  PlaceAttachedLabels(rec.recorder, f, labels);
  const std::string placed = rec.Lines("PlaceText");
  // The low line has more room below than above (the high line is 0.8 above it, the floor
  // 0.1 below): its label goes above; the high line's label goes below; none for "none".
  EXPECT_NE(placed.find("PlaceText 32"), std::string::npos);
  EXPECT_NE(placed.find("\"low\""), std::string::npos);
  EXPECT_NE(placed.find("PlaceText 22"), std::string::npos);
  EXPECT_NE(placed.find("\"high\""), std::string::npos);
  EXPECT_EQ(placed.find("\"none\""), std::string::npos);
}

}  // namespace
}  // namespace quob::graphics

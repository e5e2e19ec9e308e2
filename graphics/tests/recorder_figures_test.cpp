// What both recorders compute alike (labels, zero lines, key entries) and the edges of
// their records.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "graphics/json_graph.h"
#include "graphics/qgf_graph.h"
#include "graphics/recorder_figures.h"
#include "runtime/missing_value.h"

namespace quob::graphics {
namespace {

// Feeds the same calls to the binary and the JSON recorder and checks that both store the figures
// of the shared helpers, then checks the sizes and ends of binary records. Tail returns the last n
// bytes of a recording, so a test can look at the end of a record without spelling out its start;
// n must not exceed the size of the recording. Numbers stand low byte first, and positions are
// scaled so that 65535 means 1.
std::vector<int> Tail(const QGFGraph& g, std::size_t n) {
  return std::vector<int>(g.Bytes() + g.Size() - n, g.Bytes() + g.Size());
}

TEST(RecorderFigures, MissingValuesAreSkipped) {
  const double values[] = {runtime::MissingValue(), std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), 1.0};
  EXPECT_TRUE(IsMissingValue(values[0]));
  EXPECT_TRUE(IsMissingValue(values[1]));
  EXPECT_TRUE(IsMissingValue(values[2]));  // upper bits 0x7FF0
  EXPECT_FALSE(IsMissingValue(values[3]));
  AxisMapping m;
  m.Init(0, 1, 0, 2, 0);
  const std::vector<UserAxisLabel> labels = UserAxisLabels(values, 4, m, nullptr);
  // Three of the four values drop out without leaving an empty label. The remaining 1.0 lies
  // halfway along 0 to 2, and without a format it is written six wide with two decimals.
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "  1.00");
  EXPECT_DOUBLE_EQ(labels[0].position, 0.5);

  QGFGraph b;
  JSONGraph j;
  // Only the three missing values are passed. The binary record then goes straight to its end
  // mark, and the JSON lists stay null instead of becoming empty arrays.
  for (GraphRecorder* r : std::vector<GraphRecorder*>{&b, &j})
    r->AxisDrawUser(values, 3, SCALEPOSITION(1), SCALETYPE(0), TICKSTYLE(1), 0, m, nullptr);
  EXPECT_EQ(Tail(b, 6), (std::vector<int>{1, 0, 1, 0, 0xFF, 0xFF}));  // where, what, then the end
  EXPECT_TRUE(j.Document()[0]["vaxis_draw_user"]["strings"].isNull());
  EXPECT_TRUE(j.Document()[0]["vaxis_draw_user"]["values"].isNull());
}

TEST(RecorderFigures, ZeroLineOnlyOnALinearScaleAcrossZero) {
  struct Case {
    std::int64_t start;
    double log_base;
    bool zero;
  };
  AxisMapping m;
  m.Init(0, 1, -5, 5, 0);
  // Two bins of 5 from -5 span -5 to 5 and cross zero; from 1 they span 1 to 11 and do not. The
  // third case spans zero too, but its log base rules the line out.
  for (const Case& c : {Case{-5, 0, true}, Case{1, 0, false}, Case{-5, 10, false}}) {
    runtime::CategoryBins bins;
    bins.unit = 1, bins.start = c.start, bins.units_per_bin = 5, bins.count = 2, bins.log_base = c.log_base;
    const AxisLabels labels = ScaleAxisLabels(bins, &m, nullptr);
    EXPECT_EQ(labels.zero_line, c.zero) << c.start << " " << c.log_base;
    // Labels stand at the bin edges, so two bins have three.
    EXPECT_EQ(labels.labels.size(), 3u);
    QGFGraph b;
    JSONGraph j;
    b.AxisDraw(bins, SCALEPOSITION(1), SCALETYPE(0), TICKSTYLE(1), 0, &m, nullptr);
    j.AxisDraw(bins, SCALEPOSITION(1), SCALETYPE(0), TICKSTYLE(1), 0, &m, nullptr);
    const Json::Value& axis = j.Document()[0]["vaxis_draw"];
    EXPECT_EQ(axis["axis"].asInt(), c.zero ? 1 : 0);
    EXPECT_EQ(axis.isMember("axisAt"), c.zero);
    // 0.5 * 65535 is 32767.5, cut to 32767 or 0x7FFF. Without a zero line, 0xFFFF takes the place
    // of the flag and no position follows.
    if (c.zero) EXPECT_EQ(Tail(b, 4), (std::vector<int>{0, 0, 0xFF, 0x7F}));  // flag 0, position 0.5
    else EXPECT_EQ(Tail(b, 2), (std::vector<int>{0xFF, 0xFF}));
  }
}

TEST(RecorderFigures, KeysOfBlankTextsAndLimitedExtents) {
  const char* blank[] = {"", "   ", nullptr};
  const double two = 2, zero = 0;
  QGFGraph b;
  JSONGraph j;
  // An empty text, a text of blanks and a null pointer all count as blank, so three entries give
  // no key. The symbols may be null as well.
  b.LegendDraw(blank, nullptr, GENERALMODE(1), KEYPOSITION(2), 3, 0, KEYREP(1), KEYREP(1), &two, &zero, 0);
  j.LegendDraw(blank, nullptr, GENERALMODE(1), KEYPOSITION(2), 3, 0, KEYREP(1), KEYREP(1), &two, &zero, 0);
  // keys 0, position, mode, box, height 65535 (limited to 1), width 0
  EXPECT_EQ(Tail(b, 16), (std::vector<int>{0, 0, 2, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}));
  const Json::Value& key = j.Document()[0]["legend_draw"];
  EXPECT_TRUE(key["keys"].isNull());
  EXPECT_DOUBLE_EQ(key["height"].asDouble(), 1);
  // A width of 0 is written as 0 in the binary form but left out of the JSON form.
  EXPECT_FALSE(key.isMember("width"));
}

TEST(BinaryRecorder, DrawStringKeepsBlanksUnlessCentred) {
  const std::string long_text(300, 'x');
  struct Case {
    std::string text;
    int hjust;
    std::size_t stored;  // characters written before the NUL
  };
  // Text is cut at 255 characters. Only the centred case, hjust 1, loses its outer blanks, which
  // would shift the visible text off its centre.
  for (const Case& c : {Case{long_text, 2, 255}, Case{"  ab  ", 2, 6}, Case{"  ab  ", 1, 2}}) {
    QGFGraph g;
    g.DrawString(c.text.c_str(), c.hjust, 3, 0.5, 0.5);
    EXPECT_EQ(g.Size(), 1 + 8 + c.stored + 1) << c.text.size() << " " << c.hjust;
  }
}

TEST(BinaryRecorder, ScatterZeroAndEntryBlocks) {
  QGFGraph dots, bars;
  dots.ScatterBegin(SCATTERSTYLE(1), GENERALMODE(1), 1, 1);
  bars.ScatterBegin(SCATTERSTYLE(4), GENERALMODE(1), 1, 1);
  bars.ScatterZero(-1);
  EXPECT_EQ(dots.Size(), 11u);
  // The zero position may be negative, so it is stored as a signed four-byte number: -65535 is
  // 0xFFFF0001, low byte first.
  EXPECT_EQ(Tail(bars, 4), (std::vector<int>{0x01, 0x00, 0xFF, 0xFF}));  // -65535
  QGFGraph f;
  f.Family2Begin(1, 1, 3, LINESTYLE(3), GENERALMODE(1), BARTYPE(0), 0);
  f.Family2Mappings(0, 7);
  for (int e = 1; e <= 3; ++e) f.Family2EntryEnd();  // entries without values
  // The first six terms are the 21 bytes that open the family, the next 2 hold the one series id,
  // and each entry without values is just its two-byte end mark.
  EXPECT_EQ(f.Size(), 1 + 2 + 4 + 4 + 6 + 4 + 2 + 3 * 2u);
  EXPECT_EQ(Tail(f, 6), (std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  JSONGraph j;
  j.Family2Begin(1, 1, 3, LINESTYLE(3), GENERALMODE(1), BARTYPE(0), 0);
  j.Family2Mappings(0, 7);
  j.Family2EntryBegin();
  for (int e = 1; e <= 3; ++e) {
    j.Family2ValueBegin();
    j.Family2EntryEnd();
  }
  j.Family2End();
  // Entries without values keep their place in the array, so the position of an element still
  // tells its entry.
  EXPECT_EQ(j.Document()[0]["tsfamily2"]["data"].size(), 3u);
}

}  // namespace
}  // namespace quob::graphics

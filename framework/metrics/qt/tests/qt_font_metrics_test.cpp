// Calibri is measured as Carlito, its metric-compatible free font; the expected sizes are
// the font's own tables and FreeType's advances (expected_carlito.py). Qt rounds each advance to whole pixels, so
// a text of n characters may differ from the unrounded sum by up to n/2 pixels.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <cmath>
#include <thread>

#include "framework/metrics/qt/qt_font_metrics.h"

namespace quob::framework::qt {
namespace {

TEST(QtFontMetrics, CalibriMeasuresAsCarlito) {
  QtFontMetrics metrics;
  ASSERT_EQ(QFontInfo(QtFontMetrics::FontOf({"Calibri", 11})).family(), "Carlito");
  const int dpi = QtFontMetrics::DotsPerInch();
  struct Case {
    int pixels;
    double ascent, descent, hello, ten_m, ten_euro;
  } cases[] = {{13, 12.3779296875, 3.4912109375, 63.71875, 111.09375, 65.9375},
               {15, 14.2822265625, 4.0283203125, 73.5, 128.28125, 76.09375},
               {20, 19.04296875, 5.37109375, 98.03125, 170.9375, 101.40625}};
  int checked = 0;
  for (const Case& c : cases) {
    // The point size that gives the case's pixel height at this screen's resolution.
    int points = 1;
    while (PixelsOfPoints(points, dpi) < c.pixels) ++points;
    if (PixelsOfPoints(points, dpi) != c.pixels) continue;
    const FontDescription font{"Calibri", points};
    ++checked;
    const FontMetrics m = metrics.Metrics(font);
    EXPECT_NEAR(m.ascent, c.ascent, 1) << c.pixels;
    EXPECT_NEAR(m.descent, c.descent, 1) << c.pixels;
    EXPECT_EQ(m.height, m.ascent + m.descent);
    EXPECT_GT(m.average_char_width, 0);
    EXPECT_GE(m.max_char_width, m.average_char_width);
    EXPECT_GE(m.external_leading, 0);
    EXPECT_NEAR(metrics.TextWidth(font, "Hello, world"), c.hello, 6) << c.pixels;
    EXPECT_NEAR(metrics.TextWidth(font, "MMMMMMMMMM"), c.ten_m, 5) << c.pixels;
    // Byte 0x80 of code page 1252 is the euro sign.
    EXPECT_NEAR(metrics.TextWidth(font, "\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80"), c.ten_euro, 5) << c.pixels;
  }
  EXPECT_GT(checked, 0);
}

TEST(QtFontMetrics, EmptyTextBoldAndDegenerateSizes) {
  QtFontMetrics metrics;
  const FontDescription normal{"Calibri", 11}, bold{"Calibri", 11, 700};
  EXPECT_EQ(metrics.TextWidth(normal, ""), 0);
  const int plain = metrics.TextWidth(normal, "Hello, world");
  EXPECT_GT(metrics.TextWidth(bold, "Hello, world"), plain);
  EXPECT_EQ(metrics.TextWidth(normal, "Hello, world"), plain);  // the kept font changes back
  const FontDescription italic{"Calibri", 11, 400, true};
  EXPECT_EQ(metrics.TextWidth(italic, "Hello, world"),
            QFontMetrics(QtFontMetrics::FontOf(italic)).horizontalAdvance("Hello, world"));
  int from_worker = 0;
  std::thread worker([&] { from_worker = metrics.TextWidth(normal, "Hello, world"); });
  worker.join();
  EXPECT_EQ(from_worker, plain);
  EXPECT_GT(metrics.Metrics({"", 0}).height, 0);            // the smallest size, not a crash
  EXPECT_GT(metrics.Metrics({"No Such Face", 10}).height, 0);  // a fallback face
  EXPECT_GT(metrics.Metrics({"Calibri", 10, 5000, true}).height, 0);
}

}  // namespace
}  // namespace quob::framework::qt

/*
 * Checks the point-to-pixel conversion, the headless metrics built on it, and the switching of the
 * installed service.
 */
#include <gtest/gtest.h>

#include "framework/metrics/fixed_text_metrics.h"
#include "framework/metrics/text_metrics.h"

namespace quob::framework {
namespace {

TEST(PixelsOfPoints, RoundsToTheNearestPixel) {
  // 11 points at 96 dpi are 14.67 pixels, so 15. Sizes of zero or less give 1, a resolution of 0
  // counts as 96, and huge sizes stop at 10000.
  struct Case {
    int points, dpi, pixels;
  } cases[] = {{11, 96, 15}, {10, 96, 13}, {8, 96, 11}, {12, 96, 16}, {9, 120, 15}, {72, 72, 72},
               {0, 96, 1}, {-5, 96, 1}, {10, 0, 13}, {2000000000, 96, 10000}};
  for (const Case& c : cases) EXPECT_EQ(PixelsOfPoints(c.points, c.dpi), c.pixels) << c.points << "pt at " << c.dpi;
}

TEST(FixedTextMetrics, SizesFollowThePixelHeight) {
  FixedTextMetrics fixed;
  // The height is 15, so the ascent is 62 / 5 = 12, the descent 3 and the width 16 / 2 = 8.
  const FontMetrics m = fixed.Metrics({"Calibri", 11});
  EXPECT_EQ(m.height, 15);
  EXPECT_EQ(m.ascent, 12);
  EXPECT_EQ(m.descent, 3);
  EXPECT_EQ(m.average_char_width, 8);
  EXPECT_EQ(m.max_char_width, 8);
  EXPECT_EQ(m.external_leading, 0);
  EXPECT_EQ(fixed.Metrics({"Calibri", 11, 700}).average_char_width, 9);
}

TEST(FixedTextMetrics, TextWidthCountsBytes) {
  FixedTextMetrics fixed;
  const FontDescription font{"", 10};
  EXPECT_EQ(fixed.TextWidth(font, ""), 0);
  EXPECT_EQ(fixed.TextWidth(font, "1.5"), 3 * 7);
  // The explicit length keeps the text from ending at the zero byte; all four bytes count.
  EXPECT_EQ(fixed.TextWidth(font, std::string_view("a\0b\x80", 4)), 4 * 7);
}

TEST(TextMetrics, TheHeadlessServiceUntilAnotherIsInstalled) {
  struct Counting : TextMetricsService {
    FontMetrics Metrics(const FontDescription&) override { return {1, 2, 3, 2, 1, 0}; }
    int TextWidth(const FontDescription&, std::string_view) override { return 42; }
  } counting;
  EXPECT_EQ(TextMetrics().TextWidth({}, "ab"), 14);
  InstallTextMetrics(&counting);
  EXPECT_EQ(TextMetrics().TextWidth({}, "ab"), 42);
  // Null brings the headless service back, and must be installed before the local object goes out
  // of scope.
  InstallTextMetrics(nullptr);
  EXPECT_EQ(TextMetrics().TextWidth({}, "ab"), 14);
}

}  // namespace
}  // namespace quob::framework

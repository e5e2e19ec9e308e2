// The image surface's text colour, clip and inversion, probed pixel by pixel: texts are
// black until a colour is set, drawing stays inside the clip until it is lifted, and an
// inversion XORs with white inside the clip, so doing it twice gives the pixels back.
#include <gtest/gtest.h>

#include <QImage>

#include "framework/painter/qt/font_setup.h"
#include "framework/painter/qt/image_surface.h"

namespace quob::painter {
namespace {

constexpr std::uint32_t kRed = 0x0000FF, kBlue = 0xFF0000;

// The pixels of the box that differ from white: how many, and how many lean to red.
struct Ink {
  int marked = 0, reddish = 0, dark = 0;
};
Ink InkIn(const QImage& image, int x0, int y0, int x1, int y1) {
  Ink ink;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c == Qt::white) continue;
      ++ink.marked;
      if (c.red() > c.green() + 60 && c.red() > c.blue() + 60) ++ink.reddish;
      if (c.red() < 100 && c.green() < 100 && c.blue() < 100) ++ink.dark;
    }
  }
  return ink;
}

TEST(ImageSurface, TextIsBlackUntilAColourIsSet) {
  EnsurePainting();
  ImageSurface surface(200, 60);
  surface.SetFont({"", 20, false, false});
  surface.Text("MMMM", 5, 5, 5, 5, 0, 0, 0, false);
  surface.SetTextColour(kRed);
  surface.Text("MMMM", 105, 5, 105, 5, 0, 0, 0, false);
  const QImage& image = surface.Finish();
  const Ink black = InkIn(image, 0, 0, 100, 60), red = InkIn(image, 100, 0, 200, 60);
  ASSERT_GT(black.marked, 40);
  EXPECT_EQ(black.reddish, 0);
  EXPECT_GT(black.dark, black.marked / 3);
  ASSERT_GT(red.marked, 40);
  EXPECT_GT(red.reddish, red.marked / 2);
  EXPECT_EQ(red.dark, 0);
}

TEST(ImageSurface, ClipAndInversion) {
  EnsurePainting();
  ImageSurface surface(100, 100);
  surface.SetBrush({kBlue, 0});
  surface.SetClip(10, 10, 20, 20);
  surface.FillRect(0, 0, 100, 100);
  surface.InvertRect(0, 0, 15, 15);  // only (10, 10) to (15, 15) lies inside the clip
  surface.SetClip(60, 60, 10, 10);   // a new clip replaces the old one
  surface.InvertRect(50, 50, 30, 30);
  surface.InvertRect(65, 65, 30, 30);
  surface.InvertRect(65, 65, 30, 30);  // twice: back as it was
  surface.ClearClip();
  surface.FillRect(80, 0, 10, 10);
  const QImage& image = surface.Finish();
  const struct {
    int x, y;
    QColor colour;
  } probes[] = {
      {5, 5, Qt::white},            // left of the first clip
      {20, 20, QColor(0, 0, 255)},  // filled inside it
      {35, 35, Qt::white},          // beyond it
      {12, 12, QColor(255, 255, 0)},  // blue inverted
      {16, 16, QColor(0, 0, 255)},    // past the inverted box
      {62, 62, Qt::black},            // white inverted, inside the second clip
      {67, 67, Qt::black},            // inverted thrice: the pair undid itself
      {55, 55, Qt::white},            // outside the second clip
      {85, 5, QColor(0, 0, 255)},     // no clip after ClearClip
  };
  for (const auto& p : probes) EXPECT_EQ(image.pixelColor(p.x, p.y), p.colour) << p.x << "," << p.y;
}

}  // namespace
}  // namespace quob::painter

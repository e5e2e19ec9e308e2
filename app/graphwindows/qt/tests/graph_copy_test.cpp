// Copy of a graph window: one clipboard data with the picture as PNG and the enhanced
// metafile, both of the view's size and both read back; the window's own picture of a long
// series, stroked by pixel column, inks the pixels the exported picture inks.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/graphwindows/qt/graph_copy.h"
#include "graphics/graph_enums.h"
#include "graphics/graph_recorder.h"
#include "graphics/graph_source.h"
#include "graphics/json_graph.h"

namespace quob::graphwindows {
namespace {

// Two families of bars.
std::unique_ptr<graphics::GraphSource> Lines() {
  using namespace graphics;
  JSONGraph g;
  g.BeginGraph(6, 4);
  g.StartItem();
  g.FamilyBegin(2, 1, 12, LINESTYLE(3), GENERALMODE(0), BARTYPE(2), 0.1);
  for (int s = 0; s < 2; ++s) {
    g.FamilyMapping(s + 1);
    for (int e = 1; e <= 12; ++e) g.FamilyEntry(e, 0.2 + 0.05 * e + 0.1 * s);
    g.FamilySeriesData();
  }
  g.FamilyEnd();
  g.EndItem();
  return std::unique_ptr<GraphSource>(g.MakeSource());
}

std::uint32_t U32(const QByteArray& b, int at) {
  std::uint32_t v = 0;
  std::memcpy(&v, b.constData() + at, 4);
  return v;
}

TEST(GraphCopy, OffersPngAndEmfOfTheViewSize) {
  auto source = Lines();
  const std::unique_ptr<QMimeData> data = GraphClipboardData(*source, 576, 384);
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat("image/png"));
  EXPECT_TRUE(data->hasFormat("image/emf"));
  QImage png;
  ASSERT_TRUE(png.loadFromData(data->data("image/png"), "PNG"));
  EXPECT_EQ(png.width(), 576);
  EXPECT_EQ(png.height(), 384);
  int drawn = 0;
  for (int y = 0; y < png.height(); ++y)
    for (int x = 0; x < png.width(); ++x) drawn += png.pixel(x, y) != 0xFFFFFFFFu;
  EXPECT_GT(drawn, 100);
  // The metafile: a header record first, its record count and size right, and an
  // end-of-file record last.
  const QByteArray emf = data->data("image/emf");
  ASSERT_GT(emf.size(), 108);
  EXPECT_EQ(U32(emf, 0), 1u);  // EMR_HEADER
  EXPECT_EQ(U32(emf, 48), static_cast<std::uint32_t>(emf.size()));
  std::uint32_t records = 0, last = 0;
  for (int at = 0; at + 8 <= emf.size();) {
    last = U32(emf, at);
    const std::uint32_t size = U32(emf, at + 4);
    ASSERT_GE(size, 8u);
    at += static_cast<int>(size);
    ++records;
  }
  EXPECT_EQ(U32(emf, 52), records);
  EXPECT_EQ(last, 14u);  // EMR_EOF
  EXPECT_EQ(GraphClipboardData(*source, 0, 384), nullptr);
  EXPECT_TRUE(GraphBitmap(*source, 30000, 10).isNull());
}

// Two random walks of 20,000 entries each on a picture 400 pixels wide: about 50 points a
// pixel column.
std::unique_ptr<graphics::GraphSource> LongWalks() {
  using namespace graphics;
  JSONGraph g;
  g.BeginGraph(6, 4);
  g.StartItem();
  g.FamilyBegin(2, 1, 20000, LINESTYLE(1), GENERALMODE(1), BARTYPE(2), -1);
  std::uint64_t state = 99;
  for (int s = 0; s < 2; ++s) {
    g.FamilyMapping(s + 1);
    double y = 0.5;
    for (int e = 1; e <= 20000; ++e) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      y = std::clamp(y + ((state >> 11) * 0x1.0p-53 - 0.5) * 0.02, 0.0, 1.0);
      g.FamilyEntry(e, y);
    }
    g.FamilySeriesData();
  }
  g.FamilyEnd();
  g.EndItem();
  return std::unique_ptr<GraphSource>(g.MakeSource());
}

TEST(GraphCopy, TheWindowsPictureOfALongSeriesInksWhatTheExportInks) {
  auto source = LongWalks();
  const QImage exported = GraphBitmap(*source, 400, 300), screen = GraphScreenPicture(*source, 400, 300);
  ASSERT_FALSE(exported.isNull());
  ASSERT_EQ(screen.size(), exported.size());
  int inked = 0, only_one = 0, far_off = 0;
  for (int y = 0; y < exported.height(); ++y)
    for (int x = 0; x < exported.width(); ++x) {
      const QColor a = exported.pixelColor(x, y), b = screen.pixelColor(x, y);
      const bool ink_a = a != Qt::white, ink_b = b != Qt::white;
      inked += ink_a;
      only_one += ink_a != ink_b;
      // A pixel of the line in one picture and of the background in the other.
      far_off += std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())}) > 160;
    }
  EXPECT_GT(inked, 5000);
  EXPECT_LE(only_one, inked / 1000);  // the same pixels carry the line; only their shading may move
  EXPECT_LE(far_off, inked / 100);
}

}  // namespace
}  // namespace quob::graphwindows

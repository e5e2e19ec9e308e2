// Copy of a graph window: one clipboard data with the picture as PNG and the enhanced
// metafile, both of the view's size and both read back.
#include <gtest/gtest.h>

#include <QImage>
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

}  // namespace
}  // namespace quob::graphwindows

// The picture and the metafile of a graph, played through the painter player.
#include "app/graphwindows/qt/graph_copy.h"

#include <QBuffer>
#include <QByteArray>

#include "framework/painter/emf_surface.h"
#include "framework/painter/painter_player.h"
#include "framework/painter/qt/font_setup.h"
#include "framework/painter/qt/image_surface.h"
#include "graphics/graph_renderer.h"
#include "graphics/graph_source.h"

namespace quob::graphwindows {
namespace {

constexpr int kLargestSide = 20000;

bool PictureSize(int width, int height) {
  return width >= 1 && height >= 1 && width <= kLargestSide && height <= kLargestSide;
}

}  // namespace

bool PlayGraph(graphics::GraphSource& source, painter::PaintSurface& surface, int width, int height) {
  painter::PainterPlayer player(surface, width, height);
  // The source's earlier player is put back below whether or not the graph was completed; the
  // local one dies on return and must not stay in the source.
  graphics::GraphPlayer* saved = source.Player();
  player.SetSource(&source);
  graphics::GraphRenderer renderer(player, source);
  const bool done = renderer.Render() == graphics::RenderResult::kCompleted;
  source.SetPlayer(saved);
  return done;
}

namespace {

QImage Picture(graphics::GraphSource& source, int width, int height, bool column_runs) {
  if (!PictureSize(width, height)) return {};
  painter::EnsurePainting();
  painter::ImageSurface surface(width, height);
  surface.StrokeColumnRuns(column_runs);
  // A graph that stopped partway gives a null picture, not a half-drawn one.
  if (!PlayGraph(source, surface, width, height)) return {};
  // The copy has pixels of its own, so it outlives the surface, which ends with this function.
  return surface.Finish().copy();
}

}  // namespace

QImage GraphBitmap(graphics::GraphSource& source, int width, int height) { return Picture(source, width, height, false); }

QImage GraphScreenPicture(graphics::GraphSource& source, int width, int height) {
  return Picture(source, width, height, true);
}

std::unique_ptr<QMimeData> GraphClipboardData(graphics::GraphSource& source, int width, int height) {
  // Made first because its null answer also covers a size out of range, so the metafile is never
  // played at such a size.
  const QImage picture = GraphBitmap(source, width, height);
  if (picture.isNull()) return nullptr;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) return nullptr;
  // The graph is not played onto this one-pixel surface; it only serves the metafile surface.
  // Declared first, it is also destroyed last.
  painter::ImageSurface measurer(1, 1);
  painter::EmfSurface emf(width, height, measurer);
  if (!PlayGraph(source, emf, width, height)) return nullptr;
  const std::vector<std::uint8_t> bytes = emf.Bytes();
  auto data = std::make_unique<QMimeData>();
  data->setData("image/png", png);
  // QByteArray copies the bytes here, so the clipboard data does not depend on the local vector.
  data->setData("image/emf", QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  return data;
}

}  // namespace quob::graphwindows

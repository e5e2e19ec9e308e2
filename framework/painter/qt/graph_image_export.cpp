// A picture export: one play onto the painter player, then the picture written to a part
// file that is renamed over the name only when it was written whole.
#include "framework/painter/graph_image_export.h"

#include <cstdio>
#include <string>

#include "framework/painter/emf_surface.h"
#include "framework/painter/gif_writer.h"
#include "framework/painter/painter_player.h"
#include "framework/painter/qt/font_setup.h"
#include "framework/painter/qt/image_surface.h"
#include "graphics/graph_renderer.h"
#include "graphics/graph_source.h"
#include "runtime/errors/error_report.h"

namespace quob::painter {
namespace {

constexpr int kLargestSide = 20000;

bool Play(graphics::GraphSource& source, PaintSurface& surface, int width, int height) {
  PainterPlayer player(surface, width, height);
  graphics::GraphPlayer* saved = source.Player();
  player.SetSource(&source);
  graphics::ApplyOutputColour(source);  // GSAVE(PATTERN) reaches pictures as it does PostScript
  graphics::GraphRenderer renderer(player, source);
  const bool done = renderer.Render() == graphics::RenderResult::kCompleted;
  source.SetPlayer(saved);
  return done;
}

//! Writes the part file; the reason of a failure, or null.
const char* WritePicture(graphics::GraphSource& source, const std::string& part, GraphImageFormat format,
                         int width, int height) {
  if (format == GraphImageFormat::kEmf) {
    ImageSurface measurer(1, 1);
    EmfSurface emf(width, height, measurer);
    if (!Play(source, emf, width, height)) return "the graph was not drawn to its end";
    return emf.Save(part.c_str()) ? nullptr : "the file could not be written";
  }
  ImageSurface surface(width, height);
  if (!Play(source, surface, width, height)) return "the graph was not drawn to its end";
  const QImage& image = surface.Finish();
  bool written = false;
  if (format == GraphImageFormat::kGif) {
    written = WriteGif(part.c_str(), reinterpret_cast<const std::uint32_t*>(image.constBits()), width, height,
                       static_cast<int>(image.bytesPerLine() / 4));
  } else {
    written = image.save(QString::fromLocal8Bit(part.c_str()), format == GraphImageFormat::kPng ? "PNG" : "JPEG",
                         format == GraphImageFormat::kJpeg ? 90 : -1);
  }
  return written ? nullptr : "the file could not be written";
}

}  // namespace

bool ExportGraphImage(graphics::GraphSource& source, const char* path, GraphImageFormat format, int width,
                      int height) {
  if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
    runtime::ReportError(4761, static_cast<long>(width), static_cast<long>(height));
    return false;
  }
  EnsurePainting();
  const std::string part = std::string(path) + ".part";
  const char* failure = nullptr;
  try {
    failure = WritePicture(source, part, format, width, height);
  } catch (...) {  // an error raised during the play: no part file stays behind
    std::remove(part.c_str());
    throw;
  }
  if (failure == nullptr && std::rename(part.c_str(), path) != 0) failure = "the file could not be written";
  if (failure != nullptr) {
    std::remove(part.c_str());
    runtime::ReportError(4760, path, failure);
    return false;
  }
  return true;
}

}  // namespace quob::painter

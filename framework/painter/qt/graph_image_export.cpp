// A picture export: one play onto the painter player, then the picture written to a new
// file beside the old one that replaces it only when it was written whole.
#include "framework/painter/graph_image_export.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <vector>

#include "framework/painter/emf_surface.h"
#include "framework/painter/gif_writer.h"
#include "framework/painter/painter_player.h"
#include "framework/painter/qt/font_setup.h"
#include "framework/painter/qt/image_surface.h"
#include "graphics/graph_renderer.h"
#include "graphics/graph_source.h"
#include "runtime/errors/error_report.h"
#include "runtime/file_replacement.h"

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

//! Writes the picture into the new file; the reason of a failure, or null. A picture that
//! Qt encodes goes into memory first, so that its writes are checked like every other.
const char* WritePicture(graphics::GraphSource& source, runtime::FileReplacement& file, GraphImageFormat format,
                         int width, int height) {
  constexpr const char* kNotWritten = "the file could not be written";
  if (format == GraphImageFormat::kEmf) {
    ImageSurface measurer(1, 1);
    EmfSurface emf(width, height, measurer);
    if (!Play(source, emf, width, height)) return "the graph was not drawn to its end";
    const std::vector<std::uint8_t> bytes = emf.Bytes();
    return file.Write(bytes.data(), bytes.size()) ? nullptr : kNotWritten;
  }
  ImageSurface surface(width, height);
  if (!Play(source, surface, width, height)) return "the graph was not drawn to its end";
  const QImage& image = surface.Finish();
  if (format == GraphImageFormat::kGif) {
    return WriteGif(file.Stream(), reinterpret_cast<const std::uint32_t*>(image.constBits()), width, height,
                    static_cast<int>(image.bytesPerLine() / 4))
               ? nullptr
               : kNotWritten;
  }
  QByteArray encoded;
  QBuffer buffer(&encoded);
  if (!buffer.open(QIODevice::WriteOnly) ||
      !image.save(&buffer, format == GraphImageFormat::kPng ? "PNG" : "JPEG", format == GraphImageFormat::kJpeg ? 90 : -1))
    return "the picture could not be encoded";
  return file.Write(encoded.constData(), static_cast<std::size_t>(encoded.size())) ? nullptr : kNotWritten;
}

}  // namespace

bool ExportGraphImage(graphics::GraphSource& source, const char* path, GraphImageFormat format, int width,
                      int height) {
  if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
    runtime::ReportError(4761, static_cast<long>(width), static_cast<long>(height));
    return false;
  }
  // The new file is made (and a target that cannot be replaced refused) before the play.
  runtime::FileReplacement file;
  if (!file.Open(path)) {
    runtime::ReportError(4760, path, file.FailureText());
    return false;
  }
  EnsurePainting();
  // An error raised during the play unwinds through the replacement, which drops its file.
  const char* failure = WritePicture(source, file, format, width, height);
  if (failure == nullptr && !file.Commit()) failure = file.FailureText();
  if (failure != nullptr) {
    file.Discard();
    runtime::ReportError(4760, path, failure);
    return false;
  }
  return true;
}

}  // namespace quob::painter

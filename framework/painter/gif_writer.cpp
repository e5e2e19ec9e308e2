// GIF through the GIF library: the picture's colours are quantised by the library's median
// cut into one palette, then written row by row.
#include "framework/painter/gif_writer.h"

#include <gif_lib.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace quob::painter {
namespace {

// The library writes through this into the caller's stream.
int WriteBytes(GifFileType* gif, const GifByteType* bytes, int count) {
  return static_cast<int>(std::fwrite(bytes, 1, static_cast<std::size_t>(count), static_cast<std::FILE*>(gif->UserData)));
}

// The median cut keeps five bits of each channel, so white would become (248, 248, 248):
// each palette entry becomes the mean of the full colours of the pixels it stands for.
void TruePaletteColours(const std::vector<GifByteType>& red, const std::vector<GifByteType>& green,
                        const std::vector<GifByteType>& blue, const std::vector<GifByteType>& index,
                        std::vector<GifColorType>& palette) {
  std::vector<std::uint64_t> sums(palette.size() * 3, 0), counts(palette.size(), 0);
  for (std::size_t k = 0; k < index.size(); ++k) {
    const std::size_t i = index[k];
    sums[3 * i] += red[k], sums[3 * i + 1] += green[k], sums[3 * i + 2] += blue[k];
    ++counts[i];
  }
  for (std::size_t i = 0; i < palette.size(); ++i) {
    if (counts[i] == 0) continue;
    const auto mean = [&](std::size_t c) { return static_cast<GifByteType>((sums[3 * i + c] + counts[i] / 2) / counts[i]); };
    palette[i] = {mean(0), mean(1), mean(2)};
  }
}

}  // namespace

bool WriteGif(std::FILE* file, const std::uint32_t* pixels, int width, int height, int stride) {
  if (width <= 0 || height <= 0) return false;
  const std::size_t n = static_cast<std::size_t>(width) * height;
  std::vector<GifByteType> red(n), green(n), blue(n), index(n);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * stride + x];
      const std::size_t k = static_cast<std::size_t>(y) * width + x;
      red[k] = (p >> 16) & 0xFF, green[k] = (p >> 8) & 0xFF, blue[k] = p & 0xFF;
    }
  }
  int colours = 256;
  std::vector<GifColorType> palette(256);
  if (GifQuantizeBuffer(static_cast<unsigned>(width), static_cast<unsigned>(height), &colours, red.data(),
                        green.data(), blue.data(), index.data(), palette.data()) == GIF_ERROR)
    return false;
  TruePaletteColours(red, green, blue, index, palette);
  if (file == nullptr) return false;
  int error = 0;
  GifFileType* gif = EGifOpen(file, WriteBytes, &error);
  if (gif == nullptr) return false;
  ColorMapObject* map = GifMakeMapObject(256, palette.data());
  bool ok = map != nullptr && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < height; ++y)
    ok = EGifPutLine(gif, index.data() + static_cast<std::size_t>(y) * width, width) == GIF_OK;
  if (map != nullptr) GifFreeMapObject(map);
  const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
  return closed && ok && std::ferror(file) == 0;
}

}  // namespace quob::painter

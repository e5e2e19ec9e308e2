// A GIF file from 32-bit pixels, its colours reduced to a palette of 256.
#pragma once
#include <cstdint>

namespace quob::painter {

//! pixels: rows of 0xAARRGGBB words, stride words apart. True when the file was written.
bool WriteGif(const char* path, const std::uint32_t* pixels, int width, int height, int stride);

}  // namespace quob::painter

// A GIF file from 32-bit pixels, its colours reduced to a palette of 256.
#pragma once
#include <cstdint>
#include <cstdio>

namespace quob::painter {

//! pixels: rows of 0xAARRGGBB words, stride words apart, written into the stream (which
//! stays open). True when every write succeeded.
bool WriteGif(std::FILE* file, const std::uint32_t* pixels, int width, int height, int stride);

}  // namespace quob::painter

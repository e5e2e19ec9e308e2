// Reading the bytes of a binary graph recording from a file or from memory.
#include "graphics/qgf_picture.h"

#include <algorithm>
#include <cstring>

#include "graphics/qgf_graph.h"

namespace quob::graphics {

// Checks the header of a recording and reads its raw bytes, from a file or from a block of memory.
// The caller keeps the running offset and passes it by reference; the file reader compares it with
// its own position and seeks only when they differ. A block read moves the offset by the full
// count even when fewer bytes arrive, so the returned count, not the offset, reveals a short read.
bool QGFPicture::ReadHeader() {
  Seek(0);
  std::uint8_t b[kQGFHeaderSize] = {};
  std::int64_t at = 0;
  if (Read(kQGFHeaderSize, b, at) != static_cast<std::int64_t>(kQGFHeaderSize)) return false;
  auto word = [&](int i) {
    // The top byte is widened to unsigned first, because shifting a byte of 0x80 or more by 24
    // does not fit an int.
    return static_cast<std::int32_t>(b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) |
                                     (static_cast<std::uint32_t>(b[i + 3]) << 24));
  };
  if (static_cast<std::uint32_t>(word(0)) != kQGFMagic) return false;
  // Later rewinds still check the magic but keep the page size already held.
  if (!header_read) {
    page_width = word(4);
    page_height = word(8);
    size_known = page_width != 0 && page_height != 0;
    header_read = true;
  }
  return true;
}

QGFPictureFile::QGFPictureFile(std::FILE* file) : file_(file) {
  if (file_ && std::fseek(file_, 0, SEEK_END) == 0) size_ = std::ftell(file_);
  // ftell answers -1 on failure, which becomes an empty stream.
  if (size_ < 0) size_ = 0;
  if (file_) std::fseek(file_, 0, SEEK_SET);
}

QGFPictureFile::~QGFPictureFile() {
  if (file_) std::fclose(file_);
}

void QGFPictureFile::Seek(std::int64_t offset) {
  position = offset;
  if (file_) std::fseek(file_, static_cast<long>(offset), SEEK_SET);
}

int QGFPictureFile::ReadByte(std::int64_t& at) {
  if (at != position) Seek(at);
  const int c = file_ ? std::fgetc(file_) : EOF;
  if (c == EOF) return 0xFF;
  position = ++at;
  return c;
}

std::int64_t QGFPictureFile::Read(std::int64_t count, void* buffer, std::int64_t& at) {
  if (at != position) Seek(at);
  const std::size_t got = file_ && count > 0 ? std::fread(buffer, 1, static_cast<std::size_t>(count), file_) : 0;
  at += count;
  position = at;
  // After a short read the file stands before the offset just reported, so it is moved to match.
  if (got != static_cast<std::size_t>(count)) Seek(at);
  return static_cast<std::int64_t>(got);
}

QGFPictureMem::QGFPictureMem(const std::uint8_t* bytes, std::size_t size)
    : bytes_(bytes, bytes + size) {}

int QGFPictureMem::ReadByte(std::int64_t& at) {
  if (at < 0 || at >= Size()) return 0xFF;
  return bytes_[static_cast<std::size_t>(at++)];
}

std::int64_t QGFPictureMem::Read(std::int64_t count, void* buffer, std::int64_t& at) {
  std::int64_t n = 0;
  if (at >= 0 && at < Size() && count > 0) {
    n = std::min(count, Size() - at);
    std::memcpy(buffer, bytes_.data() + at, static_cast<std::size_t>(n));
  }
  at += count;
  return n;
}

}  // namespace quob::graphics

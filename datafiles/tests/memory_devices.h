// Devices over bytes in memory, shared by the data file tests and the fuzz targets: a
// seekable byte image and a character source over a byte string.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/units/unit.h"

namespace quob::datafiles::testing {

//! A seekable image of bytes; the writer of a derived device stores through Put.
class SeekableBytesDevice : public runtime::UNITDEVICE {
 public:
  std::vector<unsigned char> bytes;

  int Seek(std::int64_t offset, int whence) override {
    std::int64_t base = whence == 0 ? 0 : whence == 1 ? pos_ : static_cast<std::int64_t>(bytes.size());
    if (base + offset < 0) return -1;
    pos_ = base + offset;
    return 0;
  }
  std::size_t Read(void* buffer, std::size_t size, std::size_t count) override {
    std::size_t want = size * count;
    std::size_t have = pos_ >= static_cast<std::int64_t>(bytes.size()) ? 0 : bytes.size() - pos_;
    std::size_t n = want < have ? want : have;
    if (n > 0) std::memcpy(buffer, bytes.data() + pos_, n);
    pos_ += n;
    return size == 0 ? 0 : n / size;
  }
  std::int64_t Size() override { return static_cast<std::int64_t>(bytes.size()); }

 protected:
  //! Stores n bytes at the position, growing the image, and moves past them.
  void Put(const void* buffer, std::size_t n) {
    if (bytes.size() < static_cast<std::size_t>(pos_) + n) bytes.resize(pos_ + n);
    if (n > 0) std::memcpy(bytes.data() + pos_, buffer, n);
    pos_ += n;
  }
  std::int64_t pos_ = 0;
};

//! Characters of a byte string with CR LF folded into a line feed, and raw reads.
class TextBytesDevice : public runtime::UNITDEVICE {
 public:
  std::string bytes;
  std::size_t pos = 0;

  int GetChar(bool) override {
    if (pos >= bytes.size()) return -1;
    const unsigned char c = static_cast<unsigned char>(bytes[pos++]);
    if (c == '\r') {
      if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
      return '\n';
    }
    return c;
  }
  void Rewind() override { pos = 0; }
  std::size_t Read(void* buffer, std::size_t size, std::size_t count) override {
    const std::size_t want = size * count;
    const std::size_t n = std::min(want, bytes.size() - std::min(pos, bytes.size()));
    if (n > 0) std::memcpy(buffer, bytes.data() + pos, n);
    pos += n;
    return size == 0 ? 0 : n / size;
  }
  std::int64_t Tell() override { return static_cast<std::int64_t>(pos); }
};

}  // namespace quob::datafiles::testing

// Bounds-checked reads of numbers in a file's own byte order over bytes held in memory:
// a read that would pass the end gives 0, so no count or offset from a file reads outside.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quob::datafiles {

class OrderedBytes {
 public:
  OrderedBytes() = default;
  OrderedBytes(const std::uint8_t* data, std::size_t size, bool big_endian)
      : data_(data), size_(size), big_(big_endian) {}

  std::size_t Size() const { return size_; }
  const std::uint8_t* Data() const { return data_; }
  bool BigEndian() const { return big_; }
  void SetBigEndian(bool big) { big_ = big; }
  //! n bytes lie at offset.
  bool Holds(std::size_t offset, std::size_t n) const { return offset <= size_ && n <= size_ - offset; }

  //! An unsigned number of width bytes (1 to 8) at offset; 0 outside the bytes.
  std::uint64_t Unsigned(std::size_t offset, std::size_t width) const {
    if (!Holds(offset, width)) return 0;
    std::uint64_t v = 0;
    if (std::endian::native == std::endian::little && !big_) {
      std::memcpy(&v, data_ + offset, width);
      return v;
    }
    for (std::size_t i = 0; i < width; ++i) {
      const std::size_t at = big_ ? offset + i : offset + width - 1 - i;
      v = (v << 8) | data_[at];
    }
    return v;
  }
  std::uint8_t U8(std::size_t offset) const { return static_cast<std::uint8_t>(Unsigned(offset, 1)); }
  std::uint16_t U16(std::size_t offset) const { return static_cast<std::uint16_t>(Unsigned(offset, 2)); }
  std::uint32_t U32(std::size_t offset) const { return static_cast<std::uint32_t>(Unsigned(offset, 4)); }
  std::uint64_t U64(std::size_t offset) const { return Unsigned(offset, 8); }
  std::int8_t I8(std::size_t offset) const { return static_cast<std::int8_t>(U8(offset)); }
  std::int16_t I16(std::size_t offset) const { return static_cast<std::int16_t>(U16(offset)); }
  std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
  float F32(std::size_t offset) const { return std::bit_cast<float>(U32(offset)); }
  double F64(std::size_t offset) const { return std::bit_cast<double>(U64(offset)); }

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  bool big_ = false;
};

}  // namespace quob::datafiles

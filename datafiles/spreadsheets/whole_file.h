// The whole byte stream of a data unit read into memory, for the readers of binary table
// formats: every offset they follow is then checked against the bytes the file holds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quob::runtime {
class UNIT;
}

namespace quob::datafiles {

//! The bytes of a file with bounds-checked little-endian reads.
class ByteImage {
 public:
  ByteImage() = default;
  explicit ByteImage(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  //! Reads the unit's device from its start to its end; false when it has none.
  bool Load(runtime::UNIT* unit);

  std::size_t Size() const { return bytes_.size(); }
  const std::uint8_t* Data() const { return bytes_.data(); }
  //! n bytes lie at offset.
  bool Holds(std::size_t offset, std::size_t n) const { return offset <= bytes_.size() && n <= bytes_.size() - offset; }
  //! Little-endian integers at offset; 0 outside the bytes.
  std::uint8_t U8(std::size_t offset) const { return Holds(offset, 1) ? bytes_[offset] : 0; }
  std::uint16_t U16(std::size_t offset) const;
  std::uint32_t U32(std::size_t offset) const;
  double F64(std::size_t offset) const;
  std::vector<std::uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace quob::datafiles

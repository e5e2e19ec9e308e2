// A UNIT over a byte vector whose Nth write can be made to fail, for the native file tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "datafiles/tests/memory_devices.h"
#include "runtime/units/unit.h"

namespace quob::datafiles::testing {

//! A device over a vector of bytes; writes fail from the Nth on when asked.
class ByteDevice : public SeekableBytesDevice {
 public:
  int fail_at = 0;     //!< number of the write that fails (0: none)
  int writes = 0;      //!< writes seen
  bool short_write = true;  //!< a failing write stores half its bytes

  std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override {
    std::size_t n = size * count;
    if (fail_at != 0 && ++writes >= fail_at) {
      if (!short_write) return 0;
      n /= 2;
      Put(buffer, n);
      return size == 0 ? 0 : n / size;
    }
    Put(buffer, n);
    return count;
  }
  std::int64_t Tell() override { return pos_; }
};

//! A unit that owns a ByteDevice.
struct ByteUnit {
  runtime::UNIT unit{"TESTQUO"};
  ByteDevice* device = new ByteDevice();
  ByteUnit() { unit.SetDevice(device); }
  explicit ByteUnit(std::vector<unsigned char> content) : ByteUnit() { device->bytes = std::move(content); }
};

// Independent little-endian field reads of a record image.
inline std::int32_t I32(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::int32_t>(b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) |
                                   (static_cast<std::uint32_t>(b.at(at + 3)) << 24));
}
inline std::int16_t I16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::int16_t>(b.at(at) | (b.at(at + 1) << 8));
}
inline double F64(const std::vector<unsigned char>& b, std::size_t at) {
  std::uint64_t u = 0;
  for (int i = 7; i >= 0; --i) u = (u << 8) | b.at(at + i);
  double x;
  std::memcpy(&x, &u, 8);
  return x;
}
//! Byte offset of a field of record n.
inline std::size_t At(int record, int offset) { return static_cast<std::size_t>(record - 1) * 256 + offset; }

}  // namespace quob::datafiles::testing

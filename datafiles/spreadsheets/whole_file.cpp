// Reading a unit's whole byte stream, and the little-endian reads over it.
#include "datafiles/spreadsheets/whole_file.h"

#include <bit>

#include "runtime/units/unit.h"
#include "runtime/units/unit_output.h"

namespace quob::datafiles {
namespace {

// Loads a unit's bytes in steps of this size until a read comes back short, then serves
// little-endian values from that copy. Reads that would pass the end give 0, so callers that must
// tell a real 0 from a missing value ask Holds first.
inline constexpr std::size_t kChunk = std::size_t{1} << 16;

}  // namespace

bool ByteImage::Load(runtime::UNIT* unit) {
  bytes_.clear();
  runtime::UNIT* resolved = unit != nullptr ? runtime::ResolveUnitAlias(unit) : nullptr;
  if (resolved == nullptr || resolved->device == nullptr) return false;
  resolved->device->Rewind();
  resolved->device->Seek(0, 0);
  for (;;) {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + kChunk);
    const std::size_t got = resolved->device->Read(bytes_.data() + at, 1, kChunk);
    // Shrinks to what arrived, so the padding of the last step never counts as file content.
    bytes_.resize(at + got);
    if (got < kChunk) break;
  }
  return true;
}

std::uint16_t ByteImage::U16(std::size_t offset) const {
  if (!Holds(offset, 2)) return 0;
  return static_cast<std::uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
}

std::uint32_t ByteImage::U32(std::size_t offset) const {
  if (!Holds(offset, 4)) return 0;
  return static_cast<std::uint32_t>(bytes_[offset]) | (static_cast<std::uint32_t>(bytes_[offset + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes_[offset + 2]) << 16) | (static_cast<std::uint32_t>(bytes_[offset + 3]) << 24);
}

double ByteImage::F64(std::size_t offset) const {
  if (!Holds(offset, 8)) return 0;
  // The range check above covers all eight bytes; without it, a cut value would be joined from one
  // real half and one zero half.
  const std::uint64_t low = U32(offset), high = U32(offset + 4);
  return std::bit_cast<double>(low | (high << 32));
}

}  // namespace quob::datafiles

// The compound document reader.
#include "datafiles/spreadsheets/compound_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace quob::datafiles {
namespace {

// Reads a container whose streams are scattered over numbered sectors linked by allocation tables.
// Open checks the header, loads the FAT, the mini FAT and the directory, and finds the root entry,
// whose chain locates the small streams. NextDirectoryEntry walks the directory with a shared
// cursor and gives each stream its chain. StreamSectorOffset turns a block of that chain into a
// file offset, and ReadCompoundStream copies block by block through it. OLEIO puts seeking and
// item-wise reading on top, moving the position held in the stream itself.
inline constexpr std::size_t kHeaderSize = 512;
// The list begins at 0x4C, so 109 numbers of four bytes end exactly at byte 512, the end of the
// header.
inline constexpr std::size_t kHeaderFatEntries = 109;
inline constexpr std::size_t kEntrySize = 128;
inline constexpr std::uint32_t kBigStreamSize = 4096;
inline constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Signed on purpose: the marks for the end of a chain and for free sectors have the top bit set
// and turn negative, as 0xFFFFFFFE becomes -2, which stops the loops that test for n >= 0.
std::int32_t I32(const ByteImage& f, std::size_t at) { return static_cast<std::int32_t>(f.U32(at)); }

}  // namespace

void CompoundFile::Close() {
  // With file_ null, NextDirectoryEntry gives null and ReadCompoundStream gives 0 bytes until the
  // next successful Open.
  file_ = nullptr;
  fat_.clear();
  mini_fat_.clear();
  directory_.clear();
  entries_ = cursor_ = sectors_ = 0;
  root_.reset();
}

// Follows the links from start: with table[3] = 5 and table[5] = -2, start 3 gives {3, 5}. A chain
// that loops back is stopped by the limit, and a negative or too large start gives an empty chain.
std::vector<std::int32_t> CompoundFile::Chain(std::int32_t start, const std::vector<std::int32_t>& table,
                                              std::size_t limit, std::size_t bound) const {
  std::vector<std::int32_t> chain;
  // A chain visits each sector at most once: no longer than the sectors there are. A next
  // number of 0 or below ends it.
  limit = std::min(limit, bound);
  for (std::int32_t n = start; n >= 0 && static_cast<std::size_t>(n) < bound && chain.size() < limit;) {
    chain.push_back(n);
    // A sector without an entry in the table ends the chain but is itself kept.
    n = static_cast<std::size_t>(n) < table.size() ? table[static_cast<std::size_t>(n)] : -1;
    if (n == 0) break;
  }
  return chain;
}

bool CompoundFile::Open(const ByteImage& f) {
  Close();
  if (!f.Holds(0, kHeaderSize) || std::memcmp(f.Data(), kSignature, sizeof kSignature) != 0) return false;
  const std::uint16_t shift = f.U16(0x1E), mini_shift = f.U16(0x20);
  // Sectors are 512 or 4096 bytes. The mini-sector must be smaller, so that at least two fit in a
  // sector and the division in StreamSectorOffset has a nonzero divisor.
  if ((shift != 9 && shift != 12) || mini_shift == 0 || mini_shift >= shift) return false;
  file_ = &f;
  sector_size_ = std::size_t{1} << shift;
  mini_size_ = std::size_t{1} << mini_shift;
  // A partial sector at the end does not count: 1600 bytes give (1600 - 512) / 512 = 2. Sector
  // numbers below sectors_ can therefore be read in full.
  sectors_ = (f.Size() - kHeaderSize) / sector_size_;
  const std::size_t per_sector = sector_size_ / 4;
  // The FAT sector numbers: the header's 109, then those of the DIFAT sectors, each of which
  // ends with the number of the next one. No more of either than the file holds.
  const std::uint32_t fat_count = f.U32(0x2C);
  // Bounds the count before it sizes the reserve below. Each failure clears what was loaded so far
  // before returning false.
  if (fat_count > sectors_ + 1) return Close(), false;
  std::vector<std::int32_t> fat_sectors;
  for (std::size_t i = 0; i < kHeaderFatEntries && fat_sectors.size() < fat_count; ++i)
    fat_sectors.push_back(I32(f, 0x4C + 4 * i));
  std::int32_t difat = I32(f, 0x44);
  const std::uint32_t difat_count = f.U32(0x48);
  if (difat_count > sectors_) return Close(), false;
  for (std::uint32_t i = 0; difat >= 0 && i < difat_count && fat_sectors.size() < fat_count; ++i) {
    if (static_cast<std::size_t>(difat) >= sectors_) return Close(), false;
    const std::size_t at = kHeaderSize + static_cast<std::size_t>(difat) * sector_size_;
    // The last slot of the sector is left out, as it links to the next DIFAT sector; 512 bytes
    // hold 127 FAT sector numbers.
    for (std::size_t k = 0; k + 1 < per_sector && fat_sectors.size() < fat_count; ++k)
      fat_sectors.push_back(I32(f, at + 4 * k));
    difat = I32(f, at + sector_size_ - 4);
  }
  if (fat_sectors.size() < fat_count) return Close(), false;
  fat_.reserve(fat_count * per_sector);
  for (const std::int32_t s : fat_sectors) {
    if (s < 0 || static_cast<std::size_t>(s) >= sectors_) return Close(), false;
    const std::size_t at = kHeaderSize + static_cast<std::size_t>(s) * sector_size_;
    for (std::size_t k = 0; k < per_sector; ++k) fat_.push_back(I32(f, at + 4 * k));
  }
  const std::int32_t mini_start = I32(f, 0x3C);
  // Without a mini FAT the table stays empty, and streams that need it get an empty chain and
  // length 0.
  if (mini_start > 0) {
    const std::vector<std::int32_t> chain = Chain(mini_start, fat_, sectors_, sectors_);
    for (const std::int32_t s : chain) {
      const std::size_t at = kHeaderSize + static_cast<std::size_t>(s) * sector_size_;
      for (std::size_t k = 0; k < per_sector; ++k) mini_fat_.push_back(I32(f, at + 4 * k));
    }
  }
  const std::int32_t directory_start = I32(f, 0x30);
  if (directory_start < 0) return Close(), false;
  for (const std::int32_t s : Chain(directory_start, fat_, sectors_, sectors_)) {
    const std::uint8_t* at = f.Data() + kHeaderSize + static_cast<std::size_t>(s) * sector_size_;
    directory_.insert(directory_.end(), at, at + sector_size_);
  }
  entries_ = directory_.size() / kEntrySize;
  // The root is moved into root_ because mini-sector offsets depend on its chain. The cursor then
  // goes back to 0, so callers see the entries from the first, the root included.
  for (auto entry = NextDirectoryEntry(); entry != nullptr; entry = NextDirectoryEntry()) {
    if (std::strcmp(entry->name, "Root Entry") == 0 || entry->type == 5) {
      root_ = std::move(entry);
      break;
    }
  }
  cursor_ = 0;
  return true;
}

std::unique_ptr<CompoundStream> CompoundFile::NextDirectoryEntry() {
  if (file_ == nullptr || cursor_ >= entries_) return nullptr;
  const std::uint8_t* e = directory_.data() + cursor_ * kEntrySize;
  const ByteImage entry(std::vector<std::uint8_t>(e, e + kEntrySize));
  const std::uint8_t type = entry.U8(0x42);
  // The cursor is not advanced here, so further calls keep giving null until RewindDirectory.
  if (type != 1 && type != 2 && type != 3 && type != 5) return nullptr;
  auto s = std::make_unique<CompoundStream>();
  s->type = type;
  s->start = static_cast<std::int32_t>(entry.U32(0x74));
  const std::uint32_t size = entry.U32(0x78);
  // The name length is in bytes, two per character. The cap of 32 leaves the last byte of name as
  // its zero, and the low byte of each character is kept.
  const std::size_t units = std::min<std::size_t>(entry.U16(0x40) / 2, 32);
  for (std::size_t i = 0; i < units; ++i) s->name[i] = static_cast<char>(entry.U8(2 * i));
  ++cursor_;
  // The root entry is read in full sectors at any size, since it holds the mini-stream that the
  // small streams lie in.
  s->big = size >= kBigStreamSize || std::strcmp(s->name, "Root Entry") == 0 || std::strcmp(s->name, "R") == 0;
  const std::size_t block = BlockSize(*s);
  const std::vector<std::int32_t>& table = s->big ? fat_ : mini_fat_;
  const std::size_t bound = s->big ? sectors_ : mini_fat_.size();
  // The size is rounded up to whole blocks: 5000 bytes in blocks of 512 allow at most 10 links.
  s->chain = Chain(s->start, table, (static_cast<std::size_t>(size) + block - 1) / block, bound);  // no more than the size needs
  // A chain that ends early shortens the stream, so reads stay within the blocks it has.
  s->length = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, s->chain.size() * block));
  return s;
}

std::int64_t CompoundFile::StreamSectorOffset(const CompoundStream& stream, std::size_t index) const {
  if (index >= stream.chain.size()) return -1;
  const auto k = static_cast<std::size_t>(stream.chain[index]);
  if (stream.big) return static_cast<std::int64_t>(kHeaderSize + k * sector_size_);
  // A mini-sector lies in the mini-stream, whose chain is the root entry's.
  const std::size_t per = sector_size_ / mini_size_;
  if (root_ == nullptr || k / per >= root_->chain.size()) return -1;
  return static_cast<std::int64_t>(kHeaderSize + static_cast<std::size_t>(root_->chain[k / per]) * sector_size_ +
                                   (k % per) * mini_size_);
}

std::size_t CompoundFile::ReadCompoundStream(void* buffer, std::size_t n, CompoundStream& stream) const {
  if (file_ == nullptr || stream.position < 0) return 0;
  const std::size_t block = BlockSize(stream);
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::size_t delivered = 0;
  while (delivered < n && stream.position < static_cast<std::int64_t>(stream.length)) {
    const auto position = static_cast<std::size_t>(stream.position);
    const std::size_t offset_in_block = position % block;
    // One step stays inside one block, because the next block may lie anywhere. Reading 100 bytes
    // from position 500 with blocks of 512 takes 12, then 88.
    const std::size_t take = std::min({n - delivered, block - offset_in_block, stream.length - position});
    const std::int64_t at = StreamSectorOffset(stream, position / block);
    // A block outside the file ends the read early; the bytes already copied are counted and the
    // position stands just after them.
    if (at < 0 || !file_->Holds(static_cast<std::size_t>(at) + offset_in_block, take)) break;
    std::memcpy(out + delivered, file_->Data() + at + offset_in_block, take);
    delivered += take;
    stream.position += static_cast<std::int64_t>(take);
  }
  return delivered;
}

int OLEIO::Seek(std::int64_t offset, int whence) {
  std::int64_t target = 0;
  if (whence == 0) target = offset;
  else if (whence == 1) target = stream_.position + offset;
  else if (whence == 2) target = static_cast<std::int64_t>(stream_.length) + offset;
  else {
    errno = EINVAL;
    return -1;
  }
  // A target outside the stream is brought back into its range, so -5 becomes 0. The position
  // changes after the last check, and a failed seek leaves it as it was.
  target = std::clamp<std::int64_t>(target, 0, stream_.length);
  const std::size_t block = stream_.big ? file_.SectorSize() : file_.MiniSectorSize();
  if (file_.StreamSectorOffset(stream_, static_cast<std::size_t>(target) / block) < 0) return -1;
  stream_.position = target;
  return 0;
}

std::size_t OLEIO::Read(void* buffer, std::size_t size, std::size_t count) {
  if (size == 0) return 0;
  // Whole items are counted, yet the position moves by bytes: with 10 bytes left, items of 4 give
  // 2 and the position still advances by 10.
  return file_.ReadCompoundStream(buffer, size * count, stream_) / size;
}

}  // namespace quob::datafiles

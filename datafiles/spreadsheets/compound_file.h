// The compound document (OLE2) container read from a file's bytes in memory: its allocation
// tables, its directory, and a stream of it handed out as a byte device (OLEIO). Every
// count and sector number is checked against the file, every chain against its table.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "datafiles/spreadsheets/whole_file.h"
#include "runtime/units/unit_device.h"

namespace quob::datafiles {

//! One directory entry with the chain of its stream.
struct CompoundStream {
  char name[33] = {};
  std::int32_t start = 0;
  std::uint32_t length = 0;       //!< bytes, no more than the chain covers
  std::int64_t position = 0;
  std::int32_t type = 0;          //!< 1 storage, 2 stream, 3 lock bytes, 5 root storage
  std::vector<std::int32_t> chain;  //!< sector (or mini-sector) numbers in stream order
  bool big = false;               //!< in full sectors (else in the mini-stream)
};

class CompoundFile {
 public:
  //! Opens the container on the bytes (kept by reference); false when they are no compound
  //! document or its tables do not hold together.
  bool Open(const ByteImage& file);
  void Close();
  //! The next directory entry, or null at the end or at an entry of an unknown type.
  std::unique_ptr<CompoundStream> NextDirectoryEntry();
  void RewindDirectory() { cursor_ = 0; }
  //! The file offset of the stream's block index; -1 when it lies outside the file.
  std::int64_t StreamSectorOffset(const CompoundStream& stream, std::size_t index) const;
  //! Up to n bytes from the stream's position; the bytes delivered.
  std::size_t ReadCompoundStream(void* buffer, std::size_t n, CompoundStream& stream) const;
  std::size_t SectorSize() const { return sector_size_; }
  std::size_t MiniSectorSize() const { return mini_size_; }

 private:
  //! The chain from start through the table (entries of a table of table_entries), at most
  //! limit numbers, each below bound.
  std::vector<std::int32_t> Chain(std::int32_t start, const std::vector<std::int32_t>& table, std::size_t limit,
                                  std::size_t bound) const;
  std::size_t BlockSize(const CompoundStream& stream) const { return stream.big ? sector_size_ : mini_size_; }

  const ByteImage* file_ = nullptr;
  std::size_t sector_size_ = 512;
  std::size_t mini_size_ = 64;
  std::size_t sectors_ = 0;             //!< whole sectors the file holds after the header
  std::vector<std::int32_t> fat_;
  std::vector<std::int32_t> mini_fat_;
  std::vector<std::uint8_t> directory_;
  std::size_t entries_ = 0;
  std::size_t cursor_ = 0;
  std::unique_ptr<CompoundStream> root_;
};

//! A byte device over one stream of the container.
class OLEIO : public runtime::IOSTRUCT {
 public:
  OLEIO(const CompoundFile& file, CompoundStream& stream) : file_(file), stream_(stream) {}
  int Seek(std::int64_t offset, int whence) override;
  std::size_t Read(void* buffer, std::size_t size, std::size_t count) override;
  std::int64_t Tell() override { return stream_.position; }
  bool AtEnd() const { return stream_.position >= stream_.length; }

 private:
  const CompoundFile& file_;
  CompoundStream& stream_;
};

}  // namespace quob::datafiles

// Byte streams of the binary graph format: over an open file or over memory.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

namespace quob::graphics {

class QGFPicture {
 public:
  virtual ~QGFPicture() = default;
  virtual void Seek(std::int64_t offset) = 0;
  //! The byte at the position, which advances; 0xFF at the end (the position stays).
  virtual int ReadByte(std::int64_t& position) = 0;
  //! Copies up to count bytes and advances the position by count; answers the bytes copied.
  virtual std::int64_t Read(std::int64_t count, void* buffer, std::int64_t& position) = 0;
  //! The number of bytes of the stream.
  virtual std::int64_t Size() const = 0;
  //! Seeks to 0 and reads the 12-byte header: false when the magic is wrong. The page size
  //! is taken the first time.
  bool ReadHeader();

  std::int64_t position = 0;
  bool size_known = false;
  double page_width = 0, page_height = 0;  //!< the header's two fields
  bool header_read = false;
};

//! Over an open file, which it owns.
class QGFPictureFile : public QGFPicture {
 public:
  explicit QGFPictureFile(std::FILE* file);
  ~QGFPictureFile() override;
  void Seek(std::int64_t offset) override;
  int ReadByte(std::int64_t& position) override;
  std::int64_t Read(std::int64_t count, void* buffer, std::int64_t& position) override;
  std::int64_t Size() const override { return size_; }

 private:
  std::FILE* file_;
  std::int64_t size_ = 0;
};

//! Over its own copy of recorded bytes.
class QGFPictureMem : public QGFPicture {
 public:
  QGFPictureMem(const std::uint8_t* bytes, std::size_t size);
  void Seek(std::int64_t offset) override { position = offset; }
  int ReadByte(std::int64_t& position) override;
  std::int64_t Read(std::int64_t count, void* buffer, std::int64_t& position) override;
  std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace quob::graphics

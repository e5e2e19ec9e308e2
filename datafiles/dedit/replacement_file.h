// A file written beside the one it replaces, renamed over it once whole.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "runtime/units/unit.h"

namespace quob::datafiles {

//! A device over the new file of a save: reads and writes in place, a short write answered
//! as short (the native core then raises its numbered error). A new file's writes are
//! gathered in a block of its own and handed to the (unbuffered) stream a block at a time;
//! a write that lands inside the block (a link patched into a record just written) joins
//! it, and the part written long enough ago is handed on towards the disk while the rest is
//! made. A device written in place gets its writes through its stream as they come.
class ReplacementDevice : public runtime::UNITDEVICE {
 public:
  ReplacementDevice() = default;
  ~ReplacementDevice() override;
  ReplacementDevice(const ReplacementDevice&) = delete;
  ReplacementDevice& operator=(const ReplacementDevice&) = delete;

  //! Opens the new file beside path (a device such as /dev/full is written in place); error
  //! 1803 when it cannot be made. Messages name the file as shown.
  void OpenBeside(const char* path, const char* shown);
  //! Flushes the file to the disk and renames it over the old one (in place: flushes and
  //! closes); error 1855 with the path when any of it fails, a write seen failing before too.
  void Commit();
  //! Drops the new file; the old one stays as it was.
  void Discard();

  int Seek(std::int64_t offset, int whence) override;
  std::size_t Read(void* buffer, std::size_t size, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override;
  std::int64_t Tell() override;
  std::int64_t Size() override;
  int State() override { return stream_ != nullptr ? 2 : 0; }

 private:
  //! Sets the stream to offset for a read (1) or a write (2) when it does not stand there
  //! ready for that.
  bool Place(std::int64_t offset, int op);
  //! Hands the block gathered to the stream; false (and every later write refused) when the
  //! stream takes it short.
  bool WriteGathered();
  //! Begins the disk writes of what lies far enough behind the end handed to the stream.
  void WriteBehind();

  std::FILE* stream_ = nullptr;
  std::string target_path_;     //!< the file replaced
  std::string shown_;           //!< its name in messages
  std::string temporary_path_;  //!< the new file ("" when written in place)
  std::int64_t written_end_ = 0;  //!< end of the bytes written: the size of the new file
  std::int64_t position_ = 0;     //!< where the next read or write goes
  std::int64_t stream_at_ = -1;   //!< where the stream stands (-1: not known)
  int last_op_ = 0;               //!< 1 read, 2 write: a change of direction seeks first
  std::unique_ptr<unsigned char[]> gathered_;  //!< writes not yet handed to the stream
  std::int64_t gathered_at_ = 0;               //!< file offset of its first byte
  std::size_t gathered_size_ = 0;
  std::int64_t written_back_ = 0;  //!< bytes of a new file already handed towards the disk
  int write_error_ = 0;            //!< the system error of a write that failed (0: none)
};

//! A unit (not in the unit table) over a ReplacementDevice.
struct ReplacementUnit {
  runtime::UNIT unit{"DEDITTMP"};
  ReplacementDevice* device = new ReplacementDevice();
  ReplacementUnit() { unit.SetDevice(device); }
};

}  // namespace quob::datafiles

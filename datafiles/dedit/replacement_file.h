// A file written beside the one it replaces, renamed over it once whole.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/units/unit.h"

namespace quob::datafiles {

//! A device over the new file of a save: reads and writes in place, a short write answered
//! as short (the native core then raises its numbered error).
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
  //! closes); error 1855 with the path when any of it fails.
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
  std::FILE* stream_ = nullptr;
  std::string target_path_;     //!< the file replaced
  std::string shown_;           //!< its name in messages
  std::string temporary_path_;  //!< the new file ("" when written in place)
  std::int64_t written_end_ = 0;  //!< end of the bytes written: the size of the new file
  std::int64_t position_ = 0;     //!< where the stream stands
  int last_op_ = 0;               //!< 1 read, 2 write: a change of direction seeks first
  //! Sets the stream to position_ when it does not stand there, or the direction changes.
  bool Place(int op);
};

//! A unit (not in the unit table) over a ReplacementDevice.
struct ReplacementUnit {
  runtime::UNIT unit{"DEDITTMP"};
  ReplacementDevice* device = new ReplacementDevice();
  ReplacementUnit() { unit.SetDevice(device); }
};

}  // namespace quob::datafiles

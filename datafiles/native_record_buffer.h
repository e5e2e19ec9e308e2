// Block input and output of the native data file's 256-byte records.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/units/unit.h"

namespace quob::datafiles {

//! Reads records a block at a time into a cache and holds written records, handing them to
//! the device as runs. On a file that existed only a run of consecutive records written one
//! after another is held, so the writes reach the device in the order they were made; on a
//! new file (`SetUnordered`) any record, the header too, is held until `Flush`.
class NativeRecordBuffer {
 public:
  //! Binds to a UNIT (null: none); held records must have been flushed or dropped.
  void Attach(runtime::UNIT* unit);
  //! A new file: what is held may reach the device in any order.
  void SetUnordered(bool unordered) { unordered_ = unordered; }
  //! Whole records of the file, counting those held.
  std::int32_t Records();
  //! Record n into 256 bytes; false when the file does not hold it whole.
  bool Read(std::int32_t n, unsigned char* bytes);
  //! Record n from 256 bytes; a data record may be held (`holdable`), others only on a new
  //! file. False when a write to the device fails.
  bool Write(std::int32_t n, const unsigned char* bytes, bool holdable);
  //! Size bytes at an offset inside record n.
  bool Patch(std::int32_t n, int offset, const unsigned char* bytes, int size);
  //! Hands every held record to the device; false when a write fails (then nothing is held
  //! and `FailedRecord` names the first record of the run that failed).
  bool Flush();
  //! Forgets the held records and the cache.
  void Drop();
  std::int32_t FailedRecord() const { return failed_; }  //!< see Flush
  bool Holding() const { return held_count_ > 0 || header_held_; }  //!< records wait

 private:
  runtime::UNITDEVICE* Device();
  bool WriteThrough(std::int32_t n, const unsigned char* bytes, std::int64_t size, int offset);
  bool FlushWindow();
  bool FlushHeader();
  unsigned char* Held(std::int32_t n);
  void UpdateCache(std::int32_t n, int offset, const unsigned char* bytes, int size);
  void NoteWritten(std::int32_t last);

  runtime::UNIT* unit_ = nullptr;
  runtime::UNITDEVICE* device_ = nullptr;  //!< the device the cache and the size belong to
  bool unordered_ = false;
  std::int32_t disk_records_ = -1;    //!< whole records on the device (-1: not known yet)
  std::int32_t failed_ = 0;
  // Cache of consecutive records read from the device.
  std::vector<unsigned char> cache_;
  std::int32_t cache_first_ = 0;
  std::int32_t cache_count_ = 0;
  // Held window of records [held_first_, held_first_ + kWindow), each slot marked when held.
  std::vector<unsigned char> held_;
  std::vector<unsigned char> held_mark_;
  std::int32_t held_first_ = 0;
  std::int32_t held_count_ = 0;       //!< slots marked
  std::int32_t held_end_ = 0;         //!< one past the highest slot marked
  unsigned char header_[256] = {};    //!< record 1, held on a new file
  bool header_held_ = false;
};

}  // namespace quob::datafiles

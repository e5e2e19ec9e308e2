// The memory device over a growable byte buffer, and the memory unit that is its own device.
#pragma once
#include "runtime/memory/memory_handle.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_device.h"

namespace quob::runtime {

inline constexpr std::size_t kMemoryUnitStep = 32000;  //!< first room and growth step of a buffer

//! A device whose target is a byte handle: its count is the data size, its read position the cursor.
class MEMORYDEVICE : public UNITDEVICE {
 public:
  int GetChar(bool at_line_start) override;
  //! Appends the text at the end of the data, a 13 before every 10.
  bool WriteText(int type, const char* text) override;
  int Kind() const override { return kDeviceMemory; }
  int State() override { return 2; }

  void Rewind() override;
  int Seek(std::int64_t offset, int whence) override;
  std::size_t Read(void* buffer, std::size_t size, std::size_t count) override;
  //! Writes at the cursor; bytes after the written range are kept.
  std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override;
  std::int64_t Tell() override;
  std::int64_t Size() override;

  EMemoryHandle* Buffer() const { return static_cast<EMemoryHandle*>(target_); }

 private:
  int last_char_ = 0;  //!< last character read
};

//! A unit that is its own memory device; a local object of the code that uses it,
//! not entered in the unit table. Its buffer lives at the creating thread's current level.
class MEMORYUNIT : public UNIT, public MEMORYDEVICE {
 public:
  explicit MEMORYUNIT(const char* unit_name);
  ~MEMORYUNIT() override;
  using UNIT::Close;
  using UNIT::Rewind;
};

}  // namespace quob::runtime

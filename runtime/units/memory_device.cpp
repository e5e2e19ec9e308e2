// The memory device: characters, text and a byte stream over a growable byte buffer.
#include "runtime/units/memory_device.h"

#include <cstring>

namespace quob::runtime {

namespace {
// Serves characters, text and raw bytes from one memory handle, whose count is the content's size
// and whose read position is the cursor. GetChar, Read and Write share that cursor and move it,
// while WriteText appends at the end and leaves it alone. MEMORYUNIT creates the handle and embeds
// the device in itself.
unsigned char* Bytes(EMemoryHandle* buffer) { return static_cast<unsigned char*>(buffer->Data()); }
}  // namespace

int MEMORYDEVICE::GetChar(bool) {
  EMemoryHandle* buffer = Buffer();
  std::size_t cursor = buffer->ReadPosition();
  std::size_t size = buffer->Count();
  int c = cursor < size ? Bytes(buffer)[cursor++] : -1;
  // A 10 right after a 13 is skipped, since the 13 was already returned as a line feed.
  if (c == 10 && last_char_ == 13) c = cursor < size ? Bytes(buffer)[cursor++] : -1;
  // A zero byte reads as the end, though the cursor has moved past it.
  if (c == 0) c = -1;
  buffer->SetReadPosition(cursor);
  last_char_ = c;
  return c == 13 ? 10 : c;
}

bool MEMORYDEVICE::WriteText(int, const char* text) {
  EMemoryHandle* buffer = Buffer();
  std::size_t length = 0;
  std::size_t line_feeds = 0;
  for (; text[length] != '\0'; ++length) line_feeds += text[length] == '\n';
  std::size_t at = buffer->Count();
  // Each line feed needs room for a 13 before it: "a\nb" takes 4 bytes. The data pointer is
  // fetched after growing, as the buffer may have moved.
  if (buffer->Grow(at + length + line_feeds) == nullptr) return false;
  unsigned char* out = Bytes(buffer) + at;
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == '\n') *out++ = 13;
    *out++ = static_cast<unsigned char>(text[i]);
  }
  return true;
}

void MEMORYDEVICE::Rewind() {
  Buffer()->SetReadPosition(0);
  last_char_ = 0;
}

int MEMORYDEVICE::Seek(std::int64_t offset, int whence) {
  EMemoryHandle* buffer = Buffer();
  std::int64_t cursor = static_cast<std::int64_t>(buffer->ReadPosition());
  std::int64_t size = static_cast<std::int64_t>(buffer->Count());
  switch (whence) {
    case 0: cursor = offset; break;
    case 1: cursor += offset; break;
    case 2: cursor = size; break;
    default: break;
  }
  if (cursor < 0) return -1;  // a cursor before the start is never taken
  buffer->SetReadPosition(static_cast<std::size_t>(cursor));
  return cursor > size ? -1 : 0;
}

std::size_t MEMORYDEVICE::Read(void* destination, std::size_t size, std::size_t count) {
  EMemoryHandle* buffer = Buffer();
  std::size_t cursor = buffer->ReadPosition();
  std::size_t n = size * count;
  // A read is all or nothing: with 10 bytes and the cursor at 8, asking for 4 returns 0 and the
  // cursor stays. The first test keeps the unsigned subtraction from wrapping.
  if (cursor > buffer->Count() || buffer->Count() - cursor < n) return 0;
  if (n > 0) std::memcpy(destination, Bytes(buffer) + cursor, n);
  buffer->SetReadPosition(cursor + n);
  return count;
}

std::size_t MEMORYDEVICE::Write(const void* source, std::size_t size, std::size_t count) {
  EMemoryHandle* buffer = Buffer();
  std::size_t cursor = buffer->ReadPosition();
  std::size_t n = size * count;
  std::size_t old_size = buffer->Count();
  std::size_t end = cursor + n;
  if (end > old_size) {
    if (buffer->Grow(end) == nullptr) return 0;
    // A cursor past the end leaves a gap that is zeroed: 2 bytes written at 6 into 4 existing
    // bytes make 8, with bytes 4 and 5 zero.
    if (cursor > old_size) std::memset(Bytes(buffer) + old_size, 0, cursor - old_size);
  }
  if (n > 0) std::memcpy(Bytes(buffer) + cursor, source, n);
  buffer->SetReadPosition(end);
  return count;
}

std::int64_t MEMORYDEVICE::Tell() { return static_cast<std::int64_t>(Buffer()->ReadPosition()); }
std::int64_t MEMORYDEVICE::Size() { return static_cast<std::int64_t>(Buffer()->Count()); }

MEMORYUNIT::MEMORYUNIT(const char* unit_name) : UNIT(unit_name) {
  EMemoryHandle* buffer = new ETempHandle(1);
  buffer->SetGrowthStep(kMemoryUnitStep);
  buffer->Grow(kMemoryUnitStep);
  // Growing reserved the first step of room; the count goes back to 0 so that none of it is read
  // as content.
  buffer->SetCount(0);
  buffer->SetReadPosition(0);
  SetTarget(buffer);
  EmbedDevice(this);
}

MEMORYUNIT::~MEMORYUNIT() {
  // The device is part of this object; the buffer goes with its temporary level.
  device = nullptr;
  owns_device = false;
}

}  // namespace quob::runtime

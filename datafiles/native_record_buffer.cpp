// Block input and output of the native data file's records.
//
// A file that existed is changed in place with its writes ordered so that a failure leaves it
// readable (see native_file.cpp): there only data records appended one after another are held,
// and any other write hands them to the device first, so the device sees every write in the
// order it was made, a run of them in one call. A new file is read by nobody before it is
// whole, so there any record is held in a window of consecutive records and the header until
// the window moves on or the file is flushed. Reads are served from what is held, then from a
// cache of consecutive records filled by one read of the device.
#include "datafiles/native_record_buffer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "datafiles/native_file.h"

namespace quob::datafiles {
namespace {

constexpr std::int32_t kWindow = 256;       // records held at most (64 KiB)
constexpr std::int32_t kCacheRecords = 64;  // records read at once (16 KiB)
constexpr std::int64_t kRecord = kRecordSize;
constexpr std::int64_t kPieceRecords = 15;  // 3,840 bytes: within a stream's 4 KiB buffer

std::int64_t OffsetOf(std::int32_t n) { return (static_cast<std::int64_t>(n) - 1) * kRecord; }

}  // namespace

void NativeRecordBuffer::Attach(runtime::UNIT* unit) {
  Drop();
  unit_ = unit;
  device_ = unit != nullptr ? unit->device : nullptr;
  disk_records_ = -1;
}

void NativeRecordBuffer::Drop() {
  std::fill(held_mark_.begin(), held_mark_.end(), 0);
  held_count_ = held_end_ = held_first_ = 0;
  header_held_ = false;
  cache_count_ = 0;
}

runtime::UNITDEVICE* NativeRecordBuffer::Device() {
  runtime::UNITDEVICE* d = unit_ != nullptr ? unit_->device : nullptr;
  if (d != device_) {
    // The UNIT was opened on another device: nothing known of the old one applies.
    Drop();
    device_ = d;
    disk_records_ = -1;
  }
  return d;
}

std::int32_t NativeRecordBuffer::Records() {
  runtime::UNITDEVICE* d = Device();
  if (d == nullptr) return 0;
  if (disk_records_ < 0) {
    const std::int64_t n = d->Size() / kRecord;
    disk_records_ = n > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(n);
  }
  std::int32_t n = disk_records_;
  if (held_count_ > 0) n = std::max(n, held_end_ - 1);
  if (header_held_) n = std::max(n, 1);
  return n;
}

unsigned char* NativeRecordBuffer::Held(std::int32_t n) {
  if (n == 1 && header_held_) return header_;
  if (held_count_ == 0 || n < held_first_ || n >= held_end_) return nullptr;
  const std::int32_t slot = n - held_first_;
  return held_mark_[static_cast<std::size_t>(slot)] != 0 ? held_.data() + slot * kRecord : nullptr;
}

bool NativeRecordBuffer::Read(std::int32_t n, unsigned char* bytes) {
  if (n < 1) return false;
  runtime::UNITDEVICE* d = Device();
  if (d == nullptr) return false;
  if (const unsigned char* held = Held(n)) {
    std::memcpy(bytes, held, kRecordSize);
    return true;
  }
  if (n < cache_first_ || n >= cache_first_ + cache_count_) {
    cache_count_ = 0;
    if (cache_.empty()) cache_.resize(static_cast<std::size_t>(kCacheRecords * kRecord));
    std::size_t got = 0;
    if (d->Seek(OffsetOf(n), 0) == 0) got = d->Read(cache_.data(), 1, cache_.size());
    if (got < static_cast<std::size_t>(kRecord)) {
      // Not on the device: a record short of the highest one held reads as the zeros the
      // device would give once the held records are written beyond it.
      if (n > Records()) return false;
      std::memset(bytes, 0, kRecordSize);
      return true;
    }
    cache_first_ = n;
    cache_count_ = static_cast<std::int32_t>(got / kRecord);
    for (std::int32_t k = 0; k < cache_count_; ++k) {
      if (const unsigned char* held = Held(n + k)) std::memcpy(cache_.data() + k * kRecord, held, kRecordSize);
    }
  }
  std::memcpy(bytes, cache_.data() + (n - cache_first_) * kRecord, kRecordSize);
  return true;
}

void NativeRecordBuffer::UpdateCache(std::int32_t n, int offset, const unsigned char* bytes, int size) {
  if (n < cache_first_ || n >= cache_first_ + cache_count_) return;
  std::memcpy(cache_.data() + (n - cache_first_) * kRecord + offset, bytes, static_cast<std::size_t>(size));
}

void NativeRecordBuffer::NoteWritten(std::int32_t last) {
  if (disk_records_ >= 0) disk_records_ = std::max(disk_records_, last);
}

// A run goes to the device in pieces that fit a stream's buffer, each placed by a seek: a stream
// then hands a piece to the system when the next seek comes, and a write the system refuses is
// seen there, as the error of the record at which it is seen (a stream never writes a piece
// past its buffer on its own, which would raise the device's own error).
bool NativeRecordBuffer::WriteThrough(std::int32_t n, const unsigned char* bytes, std::int64_t size, int offset) {
  runtime::UNITDEVICE* d = Device();
  for (std::int64_t done = 0; done < size;) {
    const std::int64_t piece = std::min<std::int64_t>(size - done, kPieceRecords * kRecord);
    const auto at = static_cast<std::int32_t>(n + done / kRecord);
    if (d == nullptr || d->Seek(OffsetOf(n) + offset + done, 0) != 0 ||
        d->Write(bytes + done, 1, static_cast<std::size_t>(piece)) != static_cast<std::size_t>(piece)) {
      failed_ = at;
      return false;
    }
    done += piece;
  }
  // Whole records now on the device (a patch beyond the end ends the file inside its record).
  const std::int64_t end = OffsetOf(n) + offset + size;
  NoteWritten(static_cast<std::int32_t>(std::min<std::int64_t>(end / kRecord, INT32_MAX)));
  return true;
}

bool NativeRecordBuffer::Write(std::int32_t n, const unsigned char* bytes, bool holdable) {
  failed_ = 0;
  if (n < 1 || Device() == nullptr) return false;
  UpdateCache(n, 0, bytes, kRecordSize);
  if (unordered_ && n == 1) {
    std::memcpy(header_, bytes, kRecordSize);
    header_held_ = true;
    return true;
  }
  bool hold = false;
  if (unordered_) {
    if (held_count_ > 0 && n >= held_first_ + kWindow && !FlushWindow()) return false;
    hold = held_count_ == 0 || n >= held_first_;
  } else if (holdable) {
    // Only a record appended to the run (or the run's last one written again) keeps order.
    const bool joins = held_count_ > 0 && (n == held_end_ || n == held_end_ - 1) && n < held_first_ + kWindow;
    if (!joins && held_count_ > 0 && !FlushWindow()) return false;
    hold = true;
  } else if (held_count_ > 0 && !FlushWindow()) {
    return false;
  }
  if (!hold) return WriteThrough(n, bytes, kRecord, 0);
  if (held_.empty()) {
    held_.resize(static_cast<std::size_t>(kWindow * kRecord));
    held_mark_.assign(static_cast<std::size_t>(kWindow), 0);
  }
  if (held_count_ == 0) held_first_ = n;
  const std::int32_t slot = n - held_first_;
  std::memcpy(held_.data() + slot * kRecord, bytes, kRecordSize);
  if (held_mark_[static_cast<std::size_t>(slot)] == 0) {
    held_mark_[static_cast<std::size_t>(slot)] = 1;
    ++held_count_;
  }
  held_end_ = std::max(held_end_, n + 1);
  return true;
}

bool NativeRecordBuffer::Patch(std::int32_t n, int offset, const unsigned char* bytes, int size) {
  failed_ = 0;
  if (n < 1 || Device() == nullptr) return false;
  UpdateCache(n, offset, bytes, size);
  if (unsigned char* held = Held(n)) {
    std::memcpy(held + offset, bytes, static_cast<std::size_t>(size));
    return true;
  }
  if (!unordered_ && held_count_ > 0 && !FlushWindow()) return false;
  return WriteThrough(n, bytes, size, offset);
}

bool NativeRecordBuffer::FlushWindow() {
  if (held_count_ == 0) return true;
  // Nothing is held once the writes begin, so that a device raising an error of its own
  // leaves no record to be written twice.
  const std::int32_t first = held_first_;
  const std::int32_t used = held_end_ - held_first_;
  std::array<unsigned char, kWindow> marks{};
  std::copy_n(held_mark_.begin(), used, marks.begin());
  std::fill_n(held_mark_.begin(), used, 0);
  held_count_ = held_end_ = held_first_ = 0;
  for (std::int32_t k = 0; k < used;) {
    if (marks[static_cast<std::size_t>(k)] == 0) {
      ++k;
      continue;
    }
    std::int32_t end = k;
    while (end < used && marks[static_cast<std::size_t>(end)] != 0) ++end;
    if (!WriteThrough(first + k, held_.data() + k * kRecord, (end - k) * kRecord, 0)) {
      failed_ = first + k;
      Drop();
      return false;
    }
    k = end;
  }
  return true;
}

bool NativeRecordBuffer::FlushHeader() {
  if (!header_held_) return true;
  header_held_ = false;
  if (WriteThrough(1, header_, kRecord, 0)) return true;
  failed_ = 1;
  Drop();
  return false;
}

bool NativeRecordBuffer::Flush() {
  failed_ = 0;
  if (Device() == nullptr) {
    Drop();
    return true;
  }
  // The header last: a new file names its series only once they are on the device.
  return FlushWindow() && FlushHeader();
}

}  // namespace quob::datafiles

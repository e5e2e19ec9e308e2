// The new file of a save: made beside the old one and renamed over it when complete.
#include "datafiles/dedit/replacement_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/file_system.h"
#include "runtime/errors/error_report.h"
#include "runtime/file_utils.h"
#include "runtime/units/unit.h"

namespace quob::datafiles {
namespace {

constexpr int kErrorCannotOpen = 1803;
constexpr int kErrorNotWritten = 1855;

constexpr std::size_t kGatherBytes = std::size_t{1} << 16;        // writes handed on 64 KiB at a time
constexpr std::int64_t kWriteBehindStep = std::int64_t{8} << 20;   // disk writes begun 8 MiB at a time
constexpr std::int64_t kWriteBehindLag = std::int64_t{1} << 20;    // ... that far behind the end

}  // namespace

ReplacementDevice::~ReplacementDevice() { Discard(); }

void ReplacementDevice::OpenBeside(const char* path, const char* shown) {
  Discard();
  shown_ = shown;
  written_end_ = 0;
  target_path_ = path;
  char temporary[runtime::kUnitPathSize + 64], target[runtime::kUnitPathSize + 64];
  int error = 0;
  position_ = 0;
  stream_at_ = 0;
  last_op_ = 0;
  gathered_size_ = 0;
  written_back_ = 0;
  write_error_ = 0;
  stream_ = platform::OpenFileBeside(path, true, temporary, target, sizeof temporary, error);
  if (stream_ != nullptr) {
    temporary_path_ = temporary;
    target_path_ = target;
  } else {
    // Only what is no regular file (a device) is written in place: a regular file that
    // cannot be replaced is never emptied first.
    if (error == ENOTSUP) stream_ = runtime::OpenFile(path, runtime::kOpenUpdate | runtime::kOpenCreate | runtime::kOpenBinary);
    if (stream_ == nullptr) runtime::ReportError(kErrorCannotOpen, shown);
  }
  // A new file's writes are gathered here; a stream buffer on top would only copy them
  // again (and read a block of the file at every seek).
  if (!temporary_path_.empty()) std::setvbuf(stream_, nullptr, _IONBF, 0);
  if (gathered_ == nullptr) gathered_ = std::make_unique<unsigned char[]>(kGatherBytes);
}

void ReplacementDevice::Commit() {
  if (stream_ == nullptr) return;
  bool ok = WriteGathered();
  int error = write_error_;
  if (ok && !temporary_path_.empty()) {
    ok = platform::ReplaceWithFile(stream_, temporary_path_.c_str(), target_path_.c_str());
    error = errno;
    if (ok) {
      temporary_path_.clear();
      ok = std::fclose(stream_) == 0;
      stream_ = nullptr;
    }
  } else if (ok) {
    ok = std::fflush(stream_) == 0;
    error = errno;
    ok = std::fclose(stream_) == 0 && ok;
    if (error == 0) error = errno;
    stream_ = nullptr;
  }
  if (!ok) {
    Discard();
    runtime::ReportError(kErrorNotWritten, shown_.c_str(), std::strerror(error != 0 ? error : EIO));
  }
}

void ReplacementDevice::Discard() {
  gathered_size_ = 0;
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_path_.empty()) std::remove(temporary_path_.c_str());
  temporary_path_.clear();
}

// Records are written mostly one after another: a seek only sets where the next read or
// write goes; the stream is moved when one comes.
int ReplacementDevice::Seek(std::int64_t offset, int whence) {
  if (stream_ == nullptr) return -1;
  if (whence == 0 && offset >= 0) {
    position_ = offset;
    return 0;
  }
  if (!WriteGathered()) return -1;
  last_op_ = 0;
  stream_at_ = -1;
  if (std::fseek(stream_, static_cast<long>(offset), whence == 1 ? SEEK_CUR : SEEK_END) != 0) return -1;
  position_ = std::ftell(stream_);
  stream_at_ = position_;
  return 0;
}

bool ReplacementDevice::Place(std::int64_t offset, int op) {
  if (stream_at_ == offset && last_op_ == op) return true;
  last_op_ = op;
  stream_at_ = -1;
  if (std::fseek(stream_, static_cast<long>(offset), SEEK_SET) != 0) return false;
  stream_at_ = offset;
  return true;
}

bool ReplacementDevice::WriteGathered() {
  if (write_error_ != 0) return false;
  if (gathered_size_ == 0) return true;
  const std::size_t size = gathered_size_;
  gathered_size_ = 0;
  errno = 0;
  if (!Place(gathered_at_, 2) || std::fwrite(gathered_.get(), 1, size, stream_) != size) {
    write_error_ = errno != 0 ? errno : EIO;
    stream_at_ = -1;
    return false;
  }
  stream_at_ = gathered_at_ + static_cast<std::int64_t>(size);
  WriteBehind();
  return true;
}

// Only on a new file, and only what lies well behind the end handed on: a link patched into
// a record is patched there before its page is on its way to the disk.
void ReplacementDevice::WriteBehind() {
  if (temporary_path_.empty()) return;
  const std::int64_t until = stream_at_ - kWriteBehindLag;
  if (until - written_back_ < kWriteBehindStep) return;
  platform::StartWriteBack(stream_, written_back_, until - written_back_);
  written_back_ = until;
}

std::size_t ReplacementDevice::Read(void* buffer, std::size_t size, std::size_t count) {
  if (stream_ == nullptr || size == 0 || !WriteGathered() || !Place(position_, 1)) return 0;
  const std::size_t n = std::fread(buffer, size, count, stream_);
  position_ += static_cast<std::int64_t>(n * size);
  stream_at_ = n < count ? -1 : position_;  // a short read leaves the stream's position unknown
  return n;
}

std::size_t ReplacementDevice::Write(const void* buffer, std::size_t size, std::size_t count) {
  if (stream_ == nullptr || write_error_ != 0) return 0;
  const std::size_t bytes = size * count;
  const auto end = gathered_at_ + static_cast<std::int64_t>(gathered_size_);
  // A write joins the block when it begins inside it or at its end and still fits.
  const bool joins = gathered_size_ > 0 && position_ >= gathered_at_ && position_ <= end &&
                     static_cast<std::size_t>(position_ - gathered_at_) + bytes <= kGatherBytes;
  if (!joins) {
    if (!WriteGathered()) return 0;
    gathered_at_ = position_;
  }
  if (bytes > kGatherBytes || temporary_path_.empty()) {
    // Too big to gather, or a device written in place through its stream's own buffer.
    errno = 0;
    if (!Place(position_, 2)) return 0;
    const std::size_t n = std::fwrite(buffer, size, count, stream_);
    position_ += static_cast<std::int64_t>(n * size);
    stream_at_ = n < count ? -1 : position_;
    if (n < count) write_error_ = errno != 0 ? errno : EIO;
    if (position_ > written_end_) written_end_ = position_;
    return n;
  }
  const auto offset = static_cast<std::size_t>(position_ - gathered_at_);
  std::memcpy(gathered_.get() + offset, buffer, bytes);
  gathered_size_ = std::max(gathered_size_, offset + bytes);
  position_ += static_cast<std::int64_t>(bytes);
  if (position_ > written_end_) written_end_ = position_;
  return count;
}

std::int64_t ReplacementDevice::Tell() { return position_; }

// The new file holds what this device wrote, and nothing else.
std::int64_t ReplacementDevice::Size() { return stream_ != nullptr ? written_end_ : 0; }

}  // namespace quob::datafiles

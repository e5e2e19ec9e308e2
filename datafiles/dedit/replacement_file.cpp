// The new file of a save: made beside the old one and renamed over it when complete.
#include "datafiles/dedit/replacement_file.h"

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
  last_op_ = 0;
  stream_ = platform::OpenFileBeside(path, true, temporary, target, sizeof temporary, error);
  if (stream_ != nullptr) {
    temporary_path_ = temporary;
    target_path_ = target;
    return;
  }
  // Only what is no regular file (a device) is written in place: a regular file that
  // cannot be replaced is never emptied first.
  if (error == ENOTSUP) stream_ = runtime::OpenFile(path, runtime::kOpenUpdate | runtime::kOpenCreate | runtime::kOpenBinary);
  if (stream_ == nullptr) runtime::ReportError(kErrorCannotOpen, shown);
}

void ReplacementDevice::Commit() {
  if (stream_ == nullptr) return;
  bool ok = false;
  int error = 0;
  if (!temporary_path_.empty()) {
    ok = platform::ReplaceWithFile(stream_, temporary_path_.c_str(), target_path_.c_str());
    error = errno;
    if (ok) {
      temporary_path_.clear();
      ok = std::fclose(stream_) == 0;
      stream_ = nullptr;
    }
  } else {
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
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_path_.empty()) std::remove(temporary_path_.c_str());
  temporary_path_.clear();
}

// Records are written mostly one after another: a seek to where the stream already stands
// is not passed on, so that the stream's buffer is not flushed for every record.
int ReplacementDevice::Seek(std::int64_t offset, int whence) {
  if (stream_ == nullptr) return -1;
  if (whence == 0 && offset >= 0) {
    if (offset != position_) last_op_ = 0;
    position_ = offset;
    return 0;
  }
  last_op_ = 0;
  if (std::fseek(stream_, static_cast<long>(offset), whence == 1 ? SEEK_CUR : SEEK_END) != 0) return -1;
  position_ = std::ftell(stream_);
  return 0;
}

bool ReplacementDevice::Place(int op) {
  if (last_op_ == op) return true;
  last_op_ = op;
  return std::fseek(stream_, static_cast<long>(position_), SEEK_SET) == 0;
}

std::size_t ReplacementDevice::Read(void* buffer, std::size_t size, std::size_t count) {
  if (stream_ == nullptr || !Place(1)) return 0;
  const std::size_t n = std::fread(buffer, size, count, stream_);
  position_ += static_cast<std::int64_t>(n * size);
  if (n < count) last_op_ = 0;  // a short read leaves the stream's position unknown
  return n;
}

std::size_t ReplacementDevice::Write(const void* buffer, std::size_t size, std::size_t count) {
  if (stream_ == nullptr || !Place(2)) return 0;
  const std::size_t n = std::fwrite(buffer, size, count, stream_);
  position_ += static_cast<std::int64_t>(n * size);
  if (position_ > written_end_) written_end_ = position_;
  if (n < count) last_op_ = 0;
  return n;
}

std::int64_t ReplacementDevice::Tell() { return position_; }

// The new file holds what this device wrote, and nothing else.
std::int64_t ReplacementDevice::Size() { return stream_ != nullptr ? written_end_ : 0; }

}  // namespace quob::datafiles

/*
 * Writes the new contents of a file to a temporary one and swaps it in only at the end. Open drops
 * an unfinished replacement first, Write keeps the first system error, and Commit gives the stream
 * away and turns a failure into text. A temporary name that is not empty means there is still a
 * file for Discard to remove.
 */
#include "runtime/file_replacement.h"

#include <cerrno>
#include <cstring>

#include "platform/file_system.h"

namespace quob::runtime {

bool FileReplacement::Open(const char* path, bool binary) {
  Discard();
  failure_[0] = '\0';
  write_error_ = 0;
  stream_ = OpenReplacement(path, kOpenCreate | (binary ? kOpenBinary : 0), temporary_, target_, sizeof temporary_);
  if (stream_ != nullptr) return true;
  std::snprintf(failure_, sizeof failure_, "%s", OpenErrorText());
  return false;
}

bool FileReplacement::Write(const void* bytes, std::size_t size) {
  if (stream_ == nullptr) return false;
  // Cleared so that a value left by an earlier call is not taken for the reason of this write.
  errno = 0;
  if (size == 0 || std::fwrite(bytes, 1, size, stream_) == size) return true;
  if (write_error_ == 0) write_error_ = errno != 0 ? errno : EIO;
  return false;
}

bool FileReplacement::Commit() {
  if (stream_ == nullptr) return false;
  std::FILE* stream = stream_;
  // CloseAndReplace takes the stream over, so it is forgotten first; Discard, also run by the
  // destructor, would otherwise close it again.
  stream_ = nullptr;
  if (platform::CloseAndReplace(stream, temporary_, target_)) {
    temporary_[0] = '\0';
    return true;
  }
  Fail(write_error_ != 0 ? write_error_ : errno);
  return false;
}

void FileReplacement::Discard() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (temporary_[0] != '\0') std::remove(temporary_);
  temporary_[0] = '\0';
}

void FileReplacement::Fail(int error) {
  temporary_[0] = '\0';  // CloseAndReplace has removed it
  std::snprintf(failure_, sizeof failure_, "%s", std::strerror(error != 0 ? error : EIO));
}

bool ReplaceFileContents(const char* path, const void* bytes, std::size_t size, char* failure,
                         std::size_t failure_size) {
  FileReplacement file;
  bool done = file.Open(path);
  if (done) {
    // The result can be ignored, as a short write makes Commit fail.
    file.Write(bytes, size);
    done = file.Commit();
  }
  if (!done && failure != nullptr) std::snprintf(failure, failure_size, "%s", file.FailureText());
  return done;
}

}  // namespace quob::runtime

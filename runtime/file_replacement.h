// The new contents of a file, written beside it and renamed over it only once whole.
#pragma once
#include <cstddef>
#include <cstdio>

#include "runtime/file_utils.h"

namespace quob::runtime {

//! A file written through a temporary file made by mkstemp in the target's folder, with the
//! target's permissions, and renamed over the target by Commit only when every write, the
//! flush to the disk and the close succeeded: any failure leaves the earlier file whole and
//! removes the temporary one. A symbolic link is followed (the file it leads to is replaced,
//! the link stays); a folder, a device, a pipe and a read-only file are refused by Open
//! before anything is written. Dropped unless committed.
class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement() { Discard(); }
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  //! Makes the temporary file for path; false, with the reason in FailureText(), when the
  //! target cannot be replaced.
  bool Open(const char* path, bool binary = true);
  //! The temporary file's stream (null when not open).
  std::FILE* Stream() const { return stream_; }
  //! The temporary file's name, for an outside program that writes it by name.
  const char* TemporaryPath() const { return temporary_; }
  //! Writes the bytes; false (and Commit then fails) when the stream takes them short.
  //! A writer may also write to Stream() itself: Commit checks the stream's error too.
  bool Write(const void* bytes, std::size_t size);
  //! Renames the temporary file over the target when every write succeeded; false, with
  //! the reason in FailureText(), otherwise (the target then as it was).
  bool Commit();
  //! Drops the temporary file; the target stays as it was.
  void Discard();
  //! Why Open or Commit failed, in words.
  const char* FailureText() const { return failure_; }

 private:
  void Fail(int error);

  std::FILE* stream_ = nullptr;
  char temporary_[4096] = "";
  char target_[4096] = "";
  char failure_[kPathBufferSize] = "";
  int write_error_ = 0;  //!< the system error of the first write taken short
};

//! Replaces the file at path by the bytes through a FileReplacement; false, with the reason
//! in failure (size bytes), when it could not.
bool ReplaceFileContents(const char* path, const void* bytes, std::size_t size, char* failure,
                         std::size_t failure_size);

}  // namespace quob::runtime

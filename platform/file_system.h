// The file-system calls the file layer needs: existence, folders, the running program's
// path, and opening a file under advisory sharing locks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace quob::platform {

//! True when something exists at the path.
bool PathExists(const char* path);

//! True when the path names an existing folder.
bool IsFolder(const char* path);

//! The running program's full path into buffer (empty when it cannot be read).
void ReadProgramPath(char* buffer, std::size_t size);

//! How a file is opened.
enum class FileAccess {
  kRead,       //!< reading only; the file must exist
  kReadWrite,  //!< reading and writing in place; the file must exist
  kCreate,     //!< reading and writing, made or emptied (once the lock is held)
  kAppend,     //!< writing at the end, made when missing
};

//! Opens the file as a stream. Every stream that writes holds a shared advisory lock, one
//! that others may not write to (deny_writers) an exclusive one, so the two kinds refuse
//! each other; readers hold none. Only a lock held elsewhere refuses the open (a file
//! system without locks opens unlocked). On failure: null, with the error number in error
//! (EWOULDBLOCK when a lock refused it, EISDIR for a folder).
std::FILE* OpenSharedFile(const char* path, FileAccess access, bool deny_writers, bool binary,
                          int& error);

//! Makes and opens (for writing and reading) a new file that is to replace the file at
//! path: into target the file replaced (a link followed), into temporary the new file, in
//! the same folder, named target plus a unique ending (each size bytes). It gets the
//! permissions of the old file, or those a new file gets. Null, with the error number in
//! error, when path is a folder (EISDIR), no regular file (ENOTSUP), a file that may not be
//! written or that has no write bit (EACCES, the superuser too), or in a folder that takes
//! no new file.
std::FILE* OpenFileBeside(const char* path, bool binary, char* temporary, char* target, std::size_t size,
                          int& error);

//! Flushes the stream of a file made by OpenFileBeside to the disk and renames the file to
//! its target; false (errno set) when any of it fails. The stream stays open.
bool ReplaceWithFile(std::FILE* stream, const char* temporary, const char* target);

//! Flushes the stream of a file made by OpenFileBeside to the disk, closes it and only
//! then renames the file to its target. False (errno set) when a write seen before, the
//! flush, the sync, the close or the rename fails; the new file is then removed and the
//! target left as it was. The stream is closed in every case.
bool CloseAndReplace(std::FILE* stream, const char* temporary, const char* target);

//! Asks the system to begin writing length bytes of the stream's file from offset to the
//! disk, without waiting, so that a later flush to the disk has less left to wait for; the
//! bytes must have left the stream's buffer. Nothing where the system has no such request.
void StartWriteBack(std::FILE* stream, std::int64_t offset, std::int64_t length);

//! Up to size bytes of the stream into bytes, ending after the first line end (LF or CR):
//! fewer only there or at the end of the stream. The stream is locked once, not per byte.
std::size_t ReadToLineEnd(std::FILE* stream, char* bytes, std::size_t size);

//! A write past the file-size limit then fails with its error number (EFBIG) instead of
//! ending the process.
void IgnoreFileSizeLimitSignal();

}  // namespace quob::platform

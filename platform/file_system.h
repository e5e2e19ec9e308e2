// The file-system calls the file layer needs: existence, folders, the running program's
// path, and opening a file under advisory sharing locks.
#pragma once
#include <cstddef>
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

}  // namespace quob::platform

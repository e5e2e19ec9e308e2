#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace quob::platform {
namespace {

struct OpenPlan {
  int open_flags;    // flags of open(2), without truncation
  bool truncate;     // emptied once the lock is held
  const char* mode;  // fopen mode without the kind letter
};

OpenPlan PlanFor(FileAccess access) {
  switch (access) {
    case FileAccess::kAppend: return {O_RDWR | O_CREAT | O_APPEND, false, "a+"};
    case FileAccess::kCreate: return {O_RDWR | O_CREAT, true, "w+"};
    case FileAccess::kReadWrite: return {O_RDWR, false, "r+"};
    case FileAccess::kRead: break;
  }
  return {O_RDONLY, false, "r"};
}

bool LockForSharing(int fd, const OpenPlan& plan, bool deny_writers) {
  if (!deny_writers && plan.open_flags == O_RDONLY) return true;
  const int operation = deny_writers ? LOCK_EX : LOCK_SH;
  if (::flock(fd, operation | LOCK_NB) == 0) return true;
  return errno != EWOULDBLOCK;
}

std::FILE* Fail(int fd, int code, int& error) {
  if (fd >= 0) ::close(fd);
  error = code;
  return nullptr;
}

}  // namespace

bool PathExists(const char* path) { return ::access(path, F_OK) == 0; }

bool IsFolder(const char* path) {
  struct stat info;
  return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

void ReadProgramPath(char* buffer, std::size_t size) {
  if (size == 0) return;
  const ssize_t len = ::readlink("/proc/self/exe", buffer, size - 1);
  buffer[len > 0 && static_cast<std::size_t>(len) < size - 1 ? len : 0] = '\0';
}

std::FILE* OpenSharedFile(const char* path, FileAccess access, bool deny_writers, bool binary,
                          int& error) {
  const OpenPlan plan = PlanFor(access);
  const int fd = ::open(path, plan.open_flags | O_CLOEXEC, 0666);
  if (fd < 0) return Fail(-1, errno, error);
  struct stat info;
  if (::fstat(fd, &info) != 0) info.st_mode = S_IFREG;
  if (S_ISDIR(info.st_mode)) return Fail(fd, EISDIR, error);
  // Only a regular file is shared with other programs under a lock: a device (/dev/null,
  // /dev/full, a terminal) or a pipe is opened by anyone at any time.
  if (S_ISREG(info.st_mode) && !LockForSharing(fd, plan, deny_writers)) return Fail(fd, EWOULDBLOCK, error);
  // Only a regular file has contents to empty; a device or a pipe is written as it is.
  if (plan.truncate && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) return Fail(fd, errno, error);
  // Text and raw data are the same on POSIX streams: only 'b' is passed on.
  char mode[4];
  std::snprintf(mode, sizeof mode, "%s%s", plan.mode, binary ? "b" : "");
  std::FILE* stream = ::fdopen(fd, mode);
  if (!stream) return Fail(fd, errno, error);
  return stream;
}

std::FILE* OpenFileBeside(const char* path, bool binary, char* temporary, char* target, std::size_t size,
                          int& error) {
  temporary[0] = '\0';
  target[0] = '\0';
  struct stat old_info;
  const bool exists = ::stat(path, &old_info) == 0;
  if (exists && S_ISDIR(old_info.st_mode)) return Fail(-1, EISDIR, error);
  if (exists && !S_ISREG(old_info.st_mode)) return Fail(-1, ENOTSUP, error);
  if (exists && ::access(path, W_OK) != 0) return Fail(-1, errno, error);
  // A file without a write bit is read-only for everyone, the superuser too: it is not replaced.
  if (exists && (old_info.st_mode & 0222) == 0) return Fail(-1, EACCES, error);
  // A link is followed: the file it leads to is the one replaced, the link stays.
  char resolved[PATH_MAX];
  const char* real = exists && ::realpath(path, resolved) != nullptr ? resolved : path;
  const int n = std::snprintf(temporary, size, "%s.XXXXXX", real);
  if (n < 0 || static_cast<std::size_t>(n) >= size) {
    temporary[0] = '\0';
    return Fail(-1, ENAMETOOLONG, error);
  }
  std::snprintf(target, size, "%s", real);
  const int fd = ::mkostemp(temporary, O_CLOEXEC);
  if (fd < 0) {
    temporary[0] = target[0] = '\0';
    return Fail(-1, errno, error);
  }
  mode_t permissions = old_info.st_mode & 07777;
  if (!exists) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    permissions = 0666 & ~mask;
  }
  ::fchmod(fd, permissions);
  std::FILE* stream = ::fdopen(fd, binary ? "w+b" : "w+");
  if (!stream) {
    const int code = errno;
    ::unlink(temporary);
    temporary[0] = target[0] = '\0';
    return Fail(fd, code, error);
  }
  return stream;
}

bool ReplaceWithFile(std::FILE* stream, const char* temporary, const char* target) {
  if (std::fflush(stream) != 0 || std::ferror(stream)) return false;
  if (::fsync(::fileno(stream)) != 0) return false;
  return std::rename(temporary, target) == 0;
}

bool CloseAndReplace(std::FILE* stream, const char* temporary, const char* target) {
  errno = 0;
  bool ok = std::fflush(stream) == 0 && !std::ferror(stream) && ::fsync(::fileno(stream)) == 0;
  int error = ok ? 0 : errno;
  // The rename comes only after the close: a close that fails (a deferred write error)
  // drops the new file as a failed write does.
  if (std::fclose(stream) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(temporary, target) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temporary);
    errno = error != 0 ? error : EIO;
  }
  return ok;
}

void StartWriteBack(std::FILE* stream, std::int64_t offset, std::int64_t length) {
#if defined(__linux__)
  if (length > 0) ::sync_file_range(::fileno(stream), offset, length, SYNC_FILE_RANGE_WRITE);
#else
  (void)stream;
  (void)offset;
  (void)length;
#endif
}

void IgnoreFileSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }

std::size_t ReadToLineEnd(std::FILE* stream, char* bytes, std::size_t size) {
  std::size_t n = 0;
  flockfile(stream);
  while (n < size) {
    const int c = getc_unlocked(stream);
    if (c == EOF) break;
    bytes[n++] = static_cast<char>(c);
    if (c == '\n' || c == '\r') break;
  }
  funlockfile(stream);
  return n;
}

}  // namespace quob::platform

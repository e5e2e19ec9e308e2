#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) return Fail(fd, EISDIR, error);
  if (!LockForSharing(fd, plan, deny_writers)) return Fail(fd, EWOULDBLOCK, error);
  if (plan.truncate && ::ftruncate(fd, 0) != 0) return Fail(fd, errno, error);
  // Text and raw data are the same on POSIX streams: only 'b' is passed on.
  char mode[4];
  std::snprintf(mode, sizeof mode, "%s%s", plan.mode, binary ? "b" : "");
  std::FILE* stream = ::fdopen(fd, mode);
  if (!stream) return Fail(fd, errno, error);
  return stream;
}

}  // namespace quob::platform

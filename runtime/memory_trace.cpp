// Safe creation of the memory trace file: a folder of our own (mode 0700,
// owned by us, not a link) and a file opened without following links.
#include "runtime/memory_trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace quob::runtime {

namespace {

constexpr const char* kTraceFileName = "quobmem.deb";

std::string TemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp && tmp[0] == '/') return tmp;
  return "/tmp";
}

// A folder that only we can use: made with 0700 or already there, owned by
// us, a real folder (not a link) and closed to others.
bool PrivateFolder(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info;
  if (::lstat(folder.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return false;
  return (info.st_mode & 077) == 0;
}

}  // namespace

std::string MemoryTraceFolder() {
  return TemporaryFolder() + "/quob-" + std::to_string(::getuid());
}

std::FILE* OpenMemoryTraceFile() {
  const std::string folder = MemoryTraceFolder();
  if (!PrivateFolder(folder)) return nullptr;
  const std::string path = folder + "/" + kTraceFileName;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid() ||
      ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "w");
  if (!file) ::close(fd);
  return file;
}

}  // namespace quob::runtime

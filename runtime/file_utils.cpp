// File names, the program folder, finding and opening files with sharing rules.
#include "runtime/file_utils.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "runtime/string_utils.h"

namespace quob::runtime {
namespace {

// Process-wide state of this file: the folders, written at start-up.
struct FilePathState {
  char program_folder[kPathBufferSize] = "";
  char secondary_folder[kPathBufferSize] = "";
};

FilePathState& State() {
  static FilePathState state;
  return state;
}

// The open-error text is read by the caller right after its failing open; each thread
// keeps its own, so an open on another thread cannot change it in between.
char* OpenErrorBuffer() {
  thread_local char text[kPathBufferSize] = "";
  return text;
}

const char* LastSlash(const char* path) { return std::strrchr(path, '/'); }

// Start of the name part (after the last '/').
const char* NamePart(const char* path) {
  const char* slash = LastSlash(path);
  return slash ? slash + 1 : path;
}

// The '.' that begins the extension, or null.
const char* ExtensionDot(const char* path) { return std::strrchr(NamePart(path), '.'); }

// Appends text to the buffer holding len characters; false when it had to be cut.
bool Append(char* buffer, std::size_t& len, const char* text, std::size_t size) {
  const std::size_t add = std::strlen(text);
  const std::size_t room = size - 1 - len;
  const std::size_t take = add < room ? add : room;
  std::memcpy(buffer + len, text, take);
  len += take;
  buffer[len] = '\0';
  return take == add;
}

// JoinPath that also tells whether the whole result fitted.
bool JoinInto(const char* name, const char* folder, char* buffer, int mode, std::size_t size) {
  if (size == 0) return false;
  name = name ? name : "";
  buffer[0] = '\0';
  std::size_t len = 0;
  bool whole = true;
  const bool absolute = name[0] == '/';
  if (!(mode == 1 && absolute) && folder) whole = Append(buffer, len, folder, size);
  const char* part = (mode == 1 || mode == -1) ? name : NamePart(name);
  if (len > 0 && buffer[len - 1] != '/') whole = Append(buffer, len, "/", size) && whole;
  return Append(buffer, len, part, size) && whole;
}

bool Exists(const char* path) { return ::access(path, F_OK) == 0; }

// True when the folder part of the path names an existing folder.
bool FolderExists(const char* path) {
  const char* slash = LastSlash(path);
  if (!slash) return true;
  char folder[kPathBufferSize * 2];
  std::size_t len = static_cast<std::size_t>(slash - path);
  if (len == 0) return true;  // the root
  if (len >= sizeof folder) return false;
  std::memcpy(folder, path, len);
  folder[len] = '\0';
  struct stat info;
  return ::stat(folder, &info) == 0 && S_ISDIR(info.st_mode);
}

void SetOpenError(int error, const char* path) {
  char* text = OpenErrorBuffer();
  if (error == EACCES || error == EBUSY || error == EWOULDBLOCK || error == ETXTBSY) {
    CopyStringOrEmpty(text, kFileInUseText, kPathBufferSize);
  } else if (error == ENOTDIR || (error == ENOENT && !FolderExists(path))) {
    CopyStringOrEmpty(text, kNoFolderText, kPathBufferSize);
  } else {
    std::snprintf(text, kPathBufferSize, kCannotOpenFormat, error);
  }
}

// How a set of mode flags opens the file.
struct OpenPlan {
  int open_flags;     // flags of open(2), without truncation
  bool truncate;      // create or replace: truncated once the lock is held
  bool deny_writers;  // others may not write
  const char* mode;   // fopen mode without the kind letter
};

OpenPlan PlanFor(int flags) {
  const bool share_write = (flags & kOpenShareWrite) != 0;
  if (flags & kOpenAppend) {
    const bool deny = (flags & kOpenUpdate) && !(flags & kOpenCreate) && !share_write;
    return {O_RDWR | O_CREAT | O_APPEND, false, deny, "a+"};
  }
  if (flags & kOpenCreate) return {O_RDWR | O_CREAT, true, false, "w+"};
  if (flags & kOpenUpdate) return {O_RDWR, false, !share_write, "r+"};
  return {O_RDONLY, false, false, "r"};
}

// Sharing by advisory locks: a stream that others may not write to holds the exclusive
// lock, every other stream that writes holds a shared one, readers hold none. So a file
// that one stream writes cannot be opened by another that denies writers, and the other
// way round. Only a lock held elsewhere refuses the open: where the file system offers no
// locks, the file opens unlocked.
bool LockForSharing(int fd, const OpenPlan& plan) {
  const int operation = plan.deny_writers ? LOCK_EX : LOCK_SH;
  if (!plan.deny_writers && plan.open_flags == O_RDONLY) return true;
  if (::flock(fd, operation | LOCK_NB) == 0) return true;
  return errno != EWOULDBLOCK;
}

std::FILE* FailOpen(int fd, int error, const char* path) {
  if (fd >= 0) ::close(fd);
  SetOpenError(error, path);
  return nullptr;
}

}  // namespace

void SetProgramDirectory(const char* program_path) {
  FilePathState& state = State();
  char path[kPathBufferSize];
  CopyStringOrEmpty(path, program_path, sizeof path);
  SplitPath(path, state.program_folder);
  state.secondary_folder[0] = '\0';
  const char* folder = state.program_folder;
  const char* x64 = nullptr;
  for (const char* p = std::strstr(folder, "/x64"); p; p = std::strstr(p + 1, "/x64")) x64 = p;
  if (x64 && std::strlen(x64 + 4) == 1) {
    const std::size_t len = std::strlen(folder) - 4;
    std::memcpy(state.secondary_folder, folder, len);
    state.secondary_folder[len] = '\0';
  }
}

const char* ProgramDirectory() { return State().program_folder; }
const char* SecondaryDirectory() { return State().secondary_folder; }

char* CurrentProgramPath(char* buffer, std::size_t size) {
  if (size == 0) return buffer;
  const ssize_t len = ::readlink("/proc/self/exe", buffer, size - 1);
  buffer[len > 0 && static_cast<std::size_t>(len) < size - 1 ? len : 0] = '\0';
  return buffer;
}

char* FindFile(const char* name, char* buffer) {
  const FilePathState& state = State();
  for (const char* folder : {state.program_folder, state.secondary_folder}) {
    if (folder[0] != '\0' && JoinInto(name, folder, buffer, -1, kPathBufferSize) &&
        Exists(buffer)) {
      return buffer;
    }
  }
  const char* search = std::getenv("PATH");
  char folder[kPathBufferSize];
  while (search && *search) {
    const char* end = std::strchr(search, ':');
    const std::size_t len = end ? static_cast<std::size_t>(end - search) : std::strlen(search);
    if (len > 0 && len < sizeof folder) {  // an empty entry would mean the current folder
      std::memcpy(folder, search, len);
      folder[len] = '\0';
      if (JoinInto(name, folder, buffer, -1, kPathBufferSize) && Exists(buffer)) return buffer;
    }
    search = end ? end + 1 : nullptr;
  }
  buffer[0] = '\0';
  return nullptr;
}

std::FILE* OpenFile(const char* path, int flags) {
  if (!path || !*path) return FailOpen(-1, ENOENT, "");
  const OpenPlan plan = PlanFor(flags);
  const int fd = ::open(path, plan.open_flags | O_CLOEXEC, 0666);
  if (fd < 0) return FailOpen(-1, errno, path);
  struct stat info;
  const bool known = ::fstat(fd, &info) == 0;
  if (known && S_ISDIR(info.st_mode)) return FailOpen(fd, EISDIR, path);
  if (!LockForSharing(fd, plan)) return FailOpen(fd, EWOULDBLOCK, path);
  // Only a regular file has contents to empty; a device or a pipe is written as it is.
  const bool regular = !known || S_ISREG(info.st_mode);
  if (plan.truncate && regular && ::ftruncate(fd, 0) != 0) return FailOpen(fd, errno, path);
  // Text and raw data are the same on POSIX streams: only 'b' is passed on.
  char mode[4];
  std::snprintf(mode, sizeof mode, "%s%s", plan.mode, (flags & kOpenBinary) ? "b" : "");
  std::FILE* stream = ::fdopen(fd, mode);
  if (!stream) return FailOpen(fd, errno, path);
  return stream;
}

// The new file gets the old one's permissions, or those a new file would get.
std::FILE* OpenReplacement(const char* path, int flags, char* temporary, std::size_t size) {
  if (!path || !*path) return FailOpen(-1, ENOENT, "");
  struct stat old_info;
  const bool exists = ::stat(path, &old_info) == 0;
  if (exists && S_ISDIR(old_info.st_mode)) return FailOpen(-1, EISDIR, path);
  if (exists && ::access(path, W_OK) != 0) return FailOpen(-1, errno, path);
  const int n = std::snprintf(temporary, size, "%s.XXXXXX", path);
  if (n < 0 || static_cast<std::size_t>(n) >= size) return FailOpen(-1, ENAMETOOLONG, path);
  const int fd = ::mkostemp(temporary, O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    temporary[0] = '\0';
    // A folder that takes no new file while the old file may be written: written in place.
    if (exists && (error == EACCES || error == EPERM)) return OpenFile(path, flags);
    return FailOpen(-1, error, path);
  }
  mode_t permissions = 0;
  if (exists) {
    permissions = old_info.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    permissions = 0666 & ~mask;
  }
  ::fchmod(fd, permissions);
  std::FILE* stream = ::fdopen(fd, (flags & kOpenBinary) ? "w+b" : "w+");
  if (!stream) {
    const int error = errno;
    ::unlink(temporary);
    temporary[0] = '\0';
    return FailOpen(fd, error, path);
  }
  return stream;
}

bool ReplaceFile(std::FILE* stream, const char* temporary, const char* path) {
  if (std::fflush(stream) != 0 || std::ferror(stream)) return false;
  if (::fsync(::fileno(stream)) != 0) return false;
  return std::rename(temporary, path) == 0;
}

const char* OpenErrorText() { return OpenErrorBuffer(); }
void ClearOpenErrorText() { OpenErrorBuffer()[0] = '\0'; }

char* JoinPath(const char* name, const char* folder, char* buffer, int mode, std::size_t size) {
  JoinInto(name, folder, buffer, mode, size);
  return buffer;
}

void SplitPath(char* path, char* folder) {
  const char* slash = LastSlash(path);
  if (!slash || slash == path) {
    folder[0] = '\0';
    return;
  }
  const auto k = static_cast<std::size_t>(slash - path) + 1;
  std::memcpy(folder, path, k);
  folder[k] = '\0';
  std::memmove(path, path + k, std::strlen(path + k) + 1);
}

char* FileTitle(const char* path, char* buffer, std::size_t size) {
  path = path ? path : "";
  const char* name = NamePart(path);
  const char* dot = ExtensionDot(path);
  const std::size_t len = dot ? static_cast<std::size_t>(dot - name) : std::strlen(name);
  if (size == 0) return buffer;
  const std::size_t take = len < size - 1 ? len : size - 1;
  std::memmove(buffer, name, take);
  buffer[take] = '\0';
  return buffer;
}

char* GetExtension(const char* path, char* buffer, std::size_t size) {
  path = path ? path : "";
  const char* dot = ExtensionDot(path);
  return CopyStringOrEmpty(buffer, dot ? dot + 1 : "", size);
}

char* ChangeExtension(const char* path, char* buffer, const char* extension, std::size_t size) {
  if (size == 0) return buffer;
  path = path ? path : "";
  const char* dot = ExtensionDot(path);
  const std::size_t stem = dot ? static_cast<std::size_t>(dot - path) : std::strlen(path);
  std::size_t len = stem < size - 1 ? stem : size - 1;
  std::memmove(buffer, path, len);
  buffer[len] = '\0';
  if (extension && *extension) {
    if (extension[0] != '.') Append(buffer, len, ".", size);
    Append(buffer, len, extension, size);
  }
  return buffer;
}

// Shortening keeps what precedes the first '/' (nothing for an absolute path), then
// "/.../" and the name; else the name alone; else the name's two ends around "...".
const char* CompactPath(int width, const char* path, char* buffer, std::size_t size) {
  path = path ? path : "";
  const std::size_t len = std::strlen(path);
  if (width >= 0 && len <= static_cast<std::size_t>(width)) return path;
  if (size == 0) return buffer;
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  const char* name = NamePart(path);
  const std::size_t name_len = std::strlen(name);
  const char* first_slash = std::strchr(path, '/');
  std::size_t out = 0;
  buffer[0] = '\0';
  if (first_slash) {
    const auto head = static_cast<std::size_t>(first_slash - path);
    if (head + name_len + 5 <= w) {
      out = head < size - 1 ? head : size - 1;
      std::memcpy(buffer, path, out);
      buffer[out] = '\0';
      Append(buffer, out, "/.../", size);
      Append(buffer, out, name, size);
      return buffer;
    }
  }
  if (name_len <= w) return CopyStringOrEmpty(buffer, name, size);
  const std::size_t k = w >= 3 ? (w - 3) / 2 : 0;
  out = k < size - 1 ? k : size - 1;
  std::memcpy(buffer, name, out);
  buffer[out] = '\0';
  Append(buffer, out, "...", size);
  Append(buffer, out, name + name_len - k, size);
  return buffer;
}

char* OpenMemoryLog(const char* folder, char* buffer, std::size_t size) {
  return JoinPath("quobmem.deb", folder && *folder ? folder : nullptr, buffer, -1, size);
}

namespace {
double DotsPerInch(int pixels, double millimetres) {
  if (pixels <= 0 || millimetres <= 0) return kScreenDotsPerInch;
  return pixels * 25.4 / millimetres;
}
}  // namespace

double HorizontalDotsPerInch(const DeviceResolution* device) {
  return device ? DotsPerInch(device->horizontal_pixels, device->horizontal_mm)
                : kScreenDotsPerInch;
}

double VerticalDotsPerInch(const DeviceResolution* device) {
  return device ? DotsPerInch(device->vertical_pixels, device->vertical_mm) : kScreenDotsPerInch;
}

}  // namespace quob::runtime

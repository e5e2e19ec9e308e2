// File names, the program folder, finding and opening files with sharing rules.
#include "runtime/file_utils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/file_system.h"
#include "runtime/text/string_utils.h"

namespace quob::runtime {
namespace {

// Process-wide state of this file: the folders, written at start-up.
struct FilePathState {
  // Ends in '/' once set, because SplitPath keeps the slash; empty means not known, and FindFile
  // then passes over it.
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
  // The buffer must have at least one byte and len must be below size, or the unsigned subtraction
  // for room wraps round. With size 8 and len 5, room is 2: "abcd" adds "ab" and the answer is
  // false.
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
  // Modes 1 and -1 append the name whole, others only the part after its last slash: "a/b.c" in
  // "/d" gives "/d/a/b.c" with -1 and "/d/b.c" with 0. In mode 1 an absolute name drops the
  // folder.
  if (size == 0) return false;
  name = name ? name : "";
  buffer[0] = '\0';
  std::size_t len = 0;
  bool whole = true;
  const bool absolute = name[0] == '/';
  if (!(mode == 1 && absolute) && folder) whole = Append(buffer, len, folder, size);
  const char* part = (mode == 1 || mode == -1) ? name : NamePart(name);
  // Append stands before "&& whole" so that it runs even after an earlier cut; the other order
  // would skip it.
  if (len > 0 && buffer[len - 1] != '/') whole = Append(buffer, len, "/", size) && whole;
  return Append(buffer, len, part, size) && whole;
}

bool Exists(const char* path) { return platform::PathExists(path); }

// True when the folder part of the path names an existing folder.
bool FolderExists(const char* path) {
  const char* slash = LastSlash(path);
  // A bare name lies in the current folder, which is taken to exist.
  if (!slash) return true;
  char folder[kPathBufferSize * 2];
  std::size_t len = static_cast<std::size_t>(slash - path);
  if (len == 0) return true;  // the root
  if (len >= sizeof folder) return false;
  std::memcpy(folder, path, len);
  folder[len] = '\0';
  return platform::IsFolder(folder);
}

void SetOpenError(int error, const char* path) {
  char* text = OpenErrorBuffer();
  if (error == EACCES || error == EBUSY || error == EWOULDBLOCK || error == ETXTBSY) {
    CopyStringOrEmpty(text, kFileInUseText, kPathBufferSize);
  } else if (error == ENOTDIR || (error == ENOENT && !FolderExists(path))) {
    // ENOENT is given both for a missing file and for a missing folder, so the folder part is
    // looked up to choose the text.
    CopyStringOrEmpty(text, kNoFolderText, kPathBufferSize);
  } else {
    std::snprintf(text, kPathBufferSize, kCannotOpenFormat, error);
  }
}

// How a set of mode flags opens the file, and whether others may write to it meanwhile.
platform::FileAccess AccessFor(int flags, bool& deny_writers) {
  // The flags are tested in the order append, create, update, and the first one set decides the
  // access. Other writers are shut out only for an update of an existing file without
  // kOpenShareWrite; plain reading, creating and plain appending leave them alone.
  const bool share_write = (flags & kOpenShareWrite) != 0;
  deny_writers = false;
  if (flags & kOpenAppend) {
    deny_writers = (flags & kOpenUpdate) && !(flags & kOpenCreate) && !share_write;
    return platform::FileAccess::kAppend;
  }
  if (flags & kOpenCreate) return platform::FileAccess::kCreate;
  if (flags & kOpenUpdate) {
    deny_writers = !share_write;
    return platform::FileAccess::kReadWrite;
  }
  return platform::FileAccess::kRead;
}

std::FILE* FailOpen(int error, const char* path) {
  SetOpenError(error, path);
  return nullptr;
}

}  // namespace

void SetProgramDirectory(const char* program_path) {
  FilePathState& state = State();
  char path[kPathBufferSize];
  // SplitPath cuts the folder out of the path it is given, so it works on a copy and the caller's
  // text stays as it was.
  CopyStringOrEmpty(path, program_path, sizeof path);
  SplitPath(path, state.program_folder);
  state.secondary_folder[0] = '\0';
  const char* folder = state.program_folder;
  const char* x64 = nullptr;
  // Ends with the last "/x64" in the folder, so an earlier one higher up in the path does not
  // count.
  for (const char* p = std::strstr(folder, "/x64"); p; p = std::strstr(p + 1, "/x64")) x64 = p;
  // Only the closing slash may follow, which makes x64 the innermost folder. For "/opt/q/x64/" the
  // length is 11 - 4 = 7, and the secondary folder becomes "/opt/q/", again with its slash.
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
  platform::ReadProgramPath(buffer, size);
  return buffer;
}

// Looks in the program folder, then the secondary one, then along PATH, and the first hit wins.
// The buffer must hold kPathBufferSize bytes. A joined name that had to be cut is not tried, since
// it could name some other file.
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
    // After the last entry there is no colon, and the null pointer ends the loop.
    search = end ? end + 1 : nullptr;
  }
  // Wipes the last candidate tried, so a caller who looks only at the buffer sees no name either.
  buffer[0] = '\0';
  return nullptr;
}

// The folder that opened files must lie in; empty means there is no such limit.
std::string& ConfinementFolder() {
  static std::string folder;
  return folder;
}

// Kept absolute and without "." or ".." parts, the same form that ConfinedPath gives each path
// before it compares the two. Null or "" lifts the limit.
void ConfineFilesTo(const char* folder) {
  std::error_code ec;
  ConfinementFolder() = folder != nullptr && *folder != '\0'
                            ? std::filesystem::absolute(folder, ec).lexically_normal().string()
                            : std::string();
}

// Answers the caller's own pointer when the path may be used, so the buffer is filled only for a
// refused one and has to outlive the result. Null and empty paths come back as they are; OpenFile
// and OpenReplacement turn them away beforehand.
const char* ConfinedPath(const char* path, char* buffer, std::size_t size) {
  const std::string& folder = ConfinementFolder();
  if (folder.empty() || path == nullptr || *path == '\0') return path;
  std::error_code ec;
  const std::string full = std::filesystem::absolute(path, ec).lexically_normal().string();
  // The character after the prefix must be a slash, unless the folder itself ends in one: with
  // "/data", "/data/a" passes but "/database/a" does not. The length test refuses the folder
  // itself and keeps the index in range.
  if (!ec && full.size() > folder.size() && full.compare(0, folder.size(), folder) == 0 &&
      (folder.back() == '/' || full[folder.size()] == '/'))
    return path;
  std::snprintf(buffer, size, "%s/outside", folder.c_str());
  return buffer;
}

std::FILE* OpenFile(const char* path, int flags) {
  // An empty name counts as a missing file. With "" as the path the folder test answers true, so
  // the text is the general one with the error number, not the one about a missing folder.
  if (!path || !*path) return FailOpen(ENOENT, "");
  char stand_in[kPathBufferSize];
  path = ConfinedPath(path, stand_in, sizeof stand_in);
  bool deny_writers = false;
  const platform::FileAccess access = AccessFor(flags, deny_writers);
  int error = 0;
  std::FILE* stream = platform::OpenSharedFile(path, access, deny_writers, (flags & kOpenBinary) != 0, error);
  if (!stream) return FailOpen(error, path);
  return stream;
}

std::FILE* OpenReplacement(const char* path, int flags, char* temporary, char* target, std::size_t size) {
  // Both names are emptied before anything can fail, so a caller such as FileReplacement finds no
  // temporary file to remove after a refusal. Both buffers must hold size bytes.
  temporary[0] = target[0] = '\0';
  if (!path || !*path) return FailOpen(ENOENT, "");
  char stand_in[kPathBufferSize];
  path = ConfinedPath(path, stand_in, sizeof stand_in);
  int error = 0;
  std::FILE* stream =
      platform::OpenFileBeside(path, (flags & kOpenBinary) != 0, temporary, target, size, error);
  if (stream != nullptr) return stream;
  // A folder, a device or a pipe is never replaced by a file, and a file is never written
  // in place: a write that fails halfway would lose it. A folder that takes no new file
  // refuses the replace the same way.
  if (error == EISDIR || error == ENOTSUP) {
    CopyStringOrEmpty(OpenErrorBuffer(), kNotRegularText, kPathBufferSize);
    return nullptr;
  }
  // An existing file with EACCES gets the read-only text here; SetOpenError would describe the
  // same error as a file in use.
  if (error == EACCES && platform::PathExists(path)) {
    CopyStringOrEmpty(OpenErrorBuffer(), kReadOnlyText, kPathBufferSize);
    return nullptr;
  }
  return FailOpen(error, path);
}

bool ReplaceFile(std::FILE* stream, const char* temporary, const char* target) {
  return platform::ReplaceWithFile(stream, temporary, target);
}

const char* OpenErrorText() { return OpenErrorBuffer(); }
void ClearOpenErrorText() { OpenErrorBuffer()[0] = '\0'; }

// Gives no sign that the result was cut to size; code that must know, such as FindFile, calls
// JoinInto.
char* JoinPath(const char* name, const char* folder, char* buffer, int mode, std::size_t size) {
  JoinInto(name, folder, buffer, mode, size);
  return buffer;
}

// Changes both arguments: "/a/b.c" leaves "b.c" in path and "/a/" in folder. With no slash, or
// only a leading one, folder becomes empty and path stays as it is. The folder buffer must have
// room for the whole folder part and a NUL, as no size is passed.
void SplitPath(char* path, char* folder) {
  const char* slash = LastSlash(path);
  if (!slash || slash == path) {
    folder[0] = '\0';
    return;
  }
  const auto k = static_cast<std::size_t>(slash - path) + 1;
  std::memcpy(folder, path, k);
  folder[k] = '\0';
  // Source and target overlap in the same buffer, so memmove is needed; the + 1 brings the ending
  // NUL along.
  std::memmove(path, path + k, std::strlen(path + k) + 1);
}

// Only the last dot of the name counts: "/d/a.tar.gz" gives "a.tar", and ".profile" gives an empty
// title. Dots in folder names are not looked at.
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
  // memmove lets the buffer be the path itself, so an extension can be changed in place.
  std::memmove(buffer, path, len);
  buffer[len] = '\0';
  // The extension may come with or without its dot; null or "" just takes the old one off.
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
  // A path that fits is returned itself and the buffer is left untouched, so callers must use the
  // result and not the buffer.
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
    // The 5 is the length of "/.../". For "home/user/docs/a.txt" and width 15, 4 + 5 + 5 = 14 fits
    // and gives "home/.../a.txt".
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
  // Three characters go to the dots and the rest is halved: width 9 gives k = 3, so
  // "longfilename.txt" becomes "lon...txt". An even width leaves one character unused.
  const std::size_t k = w >= 3 ? (w - 3) / 2 : 0;
  out = k < size - 1 ? k : size - 1;
  std::memcpy(buffer, name, out);
  buffer[out] = '\0';
  Append(buffer, out, "...", size);
  Append(buffer, out, name + name_len - k, size);
  return buffer;
}

// Only builds the log's path in the buffer and opens nothing. Without a folder the name stands
// alone.
char* OpenMemoryLog(const char* folder, char* buffer, std::size_t size) {
  return JoinPath("quobmem.deb", folder && *folder ? folder : nullptr, buffer, -1, size);
}

namespace {
// An inch is 25.4 mm, so 1920 pixels over 508 mm give 96. A size of zero or less falls back to the
// screen's value, which also keeps the division from meeting a zero.
double DotsPerInch(int pixels, double millimetres) {
  if (pixels <= 0 || millimetres <= 0) return kScreenDotsPerInch;
  return pixels * 25.4 / millimetres;
}
}  // namespace

// A null device gets the screen's value, the same as a device that gives no usable size.
double HorizontalDotsPerInch(const DeviceResolution* device) {
  return device ? DotsPerInch(device->horizontal_pixels, device->horizontal_mm)
                : kScreenDotsPerInch;
}

double VerticalDotsPerInch(const DeviceResolution* device) {
  return device ? DotsPerInch(device->vertical_pixels, device->vertical_mm) : kScreenDotsPerInch;
}

}  // namespace quob::runtime

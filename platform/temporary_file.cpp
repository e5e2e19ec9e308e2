#include "platform/temporary_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace quob::platform {
namespace {

// The temporary folder, the prefix with blanks and '/' as '_', and the six 'X' that mkstemp
// and mkdtemp replace, closed by a zero.
std::vector<char> UniqueNameTemplate(const char* prefix) {
  const char* folder = std::getenv("TMPDIR");
  std::string name = folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
  if (name.back() != '/') name += '/';
  for (const char* p = prefix != nullptr ? prefix : ""; *p != '\0'; ++p) name += *p == ' ' || *p == '/' ? '_' : *p;
  name += "XXXXXX";
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  return buffer;
}

}  // namespace

std::FILE* CreateTemporaryFile(const char* prefix, std::string& path) {
  std::vector<char> buffer = UniqueNameTemplate(prefix);
  const int fd = ::mkstemp(buffer.data());  // mode 0600, never an existing file
  if (fd < 0) return nullptr;
  std::FILE* file = ::fchmod(fd, 0600) == 0 ? ::fdopen(fd, "w+b") : nullptr;
  if (file == nullptr) {
    ::close(fd);
    ::unlink(buffer.data());
    return nullptr;
  }
  path.assign(buffer.data());
  return file;
}

bool CreateTemporaryFolder(const char* prefix, std::string& path) {
  std::vector<char> buffer = UniqueNameTemplate(prefix);
  if (::mkdtemp(buffer.data()) == nullptr) return false;  // mode 0700, never an existing folder
  path.assign(buffer.data());
  return true;
}

}  // namespace quob::platform

#include "platform/temporary_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace quob::platform {

std::FILE* CreateTemporaryFile(const char* prefix, std::string& path) {
  const char* folder = std::getenv("TMPDIR");
  std::string name = folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
  if (name.back() != '/') name += '/';
  for (const char* p = prefix != nullptr ? prefix : ""; *p != '\0'; ++p) name += *p == ' ' || *p == '/' ? '_' : *p;
  name += "XXXXXX";
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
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

}  // namespace quob::platform

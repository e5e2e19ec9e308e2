// The names of the files of a folder, through the directory calls of the system.
#include "platform/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace quob::platform {

std::vector<std::string> ListFolderFiles(const char* folder) {
  std::vector<std::string> names;
  const std::string base = folder != nullptr && folder[0] != '\0' ? folder : ".";
  DIR* dir = opendir(base.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string path = base + "/" + entry->d_name;
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.emplace_back(entry->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace quob::platform

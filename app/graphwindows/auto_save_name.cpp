// Auto-save file names.
#include "app/graphwindows/auto_save_name.h"

#include "runtime/file_utils.h"

namespace quob::graphwindows {

std::string AutoSaveName(const char* pattern, long counter) {
  const std::string digits = std::to_string(counter);
  std::string name;
  // The pattern must not be null. One without '*' gives the same name for every counter.
  for (const char* p = pattern; *p != '\0'; ++p) {
    if (*p == '*') name += digits;
    else name.push_back(*p);
  }
  return name;
}

std::string AutoSavePath(const char* pattern, long counter, const char* folder) {
  const std::string name = AutoSaveName(pattern, counter);
  // A null or empty folder leaves the name as it is, with no joining.
  if (folder == nullptr || folder[0] == '\0') return name;
  char joined[1024];
  runtime::JoinPath(name.c_str(), folder, joined, 1, sizeof joined);
  return joined;
}

}  // namespace quob::graphwindows

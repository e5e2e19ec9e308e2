// The search-folder list: a locked handle of 256-byte folder names.
#include "runtime/search_folders.h"

#include <cstring>

#include "runtime/memory/memory_handle.h"

namespace quob::runtime {

namespace {
EMemoryHandle& List() {
  // Created on first use and not deleted here, so every function in this group works on the same
  // list.
  static EMemoryHandle* list = NewMemoryHandle(kSearchFolderSize, kLockedKind);
  return *list;
}
}  // namespace

std::size_t SearchFolderCount() { return List().Count(); }

const char* SearchFolder(std::size_t index) {
  // An index past the end gives an empty string, not null.
  return index < List().Count() ? static_cast<const char*>(List().At(index)) : "";
}

void AddSearchFolder(const char* folder) {
  char entry[kSearchFolderSize] = {};
  // Copies at most 255 characters; the zeroed array supplies the terminator when the name is cut.
  std::strncpy(entry, folder, kSearchFolderSize - 1);
  List().AppendBytes(entry, kSearchFolderSize);
}

void ClearSearchFolders() { List().SetCount(0); }

}  // namespace quob::runtime

// The list of folders where program sources are looked for when not found by name.
#pragma once
#include <cstddef>

namespace quob::runtime {

inline constexpr std::size_t kSearchFolderSize = 256;  //!< one folder name with its terminator

//! Number of folders in the search-folder list.
std::size_t SearchFolderCount();
//! Folder i (0-based) of the list.
const char* SearchFolder(std::size_t index);
//! Appends a folder (cut to 255 characters).
void AddSearchFolder(const char* folder);
//! Empties the list.
void ClearSearchFolders();

}  // namespace quob::runtime

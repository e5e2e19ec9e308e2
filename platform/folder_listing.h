// The names of the files of a folder.
#pragma once
#include <string>
#include <vector>

namespace quob::platform {

//! Names of the regular files of a folder (sub-folders left out), sorted; empty when the
//! folder cannot be read.
std::vector<std::string> ListFolderFiles(const char* folder);

}  // namespace quob::platform

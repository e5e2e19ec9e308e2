// The procedure search folders as the multi-valued setting "SEARCH": a count "n_SEARCH",
// one value "%d_SEARCH" per folder, and the first folder also under "SEARCH".
#pragma once
#include <string>
#include <vector>

#include "runtime/settings/settings_file.h"

namespace quob::app {

//! The running search folders.
std::vector<std::string> SearchFolders();
//! Replaces the running search folders (and the plain SEARCH setting, the first of them).
void SetSearchFolders(const std::vector<std::string>& folders);
//! Reads the stored list into the running folders; a file without it leaves them alone.
void LoadSearchList(const runtime::SettingsFile& file);
//! Writes the running folders as the stored list.
void SaveSearchList(runtime::SettingsFile& file);

}  // namespace quob::app

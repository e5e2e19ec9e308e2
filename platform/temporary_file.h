// Temporary files and folders made under unique names with owner-only rights.
#pragma once
#include <cstdio>
#include <string>

namespace quob::platform {

//! Creates a new file in the temporary folder ($TMPDIR, else /tmp) whose name starts with the
//! prefix (blanks become "_"), with mode 0600, open for update ("w+b"). Null on failure;
//! otherwise path holds its name.
std::FILE* CreateTemporaryFile(const char* prefix, std::string& path);

//! Creates a new folder in the temporary folder, named as CreateTemporaryFile names its
//! files, with mode 0700 and never one that exists. False on failure; otherwise path holds
//! its name (without a closing '/').
bool CreateTemporaryFolder(const char* prefix, std::string& path);

}  // namespace quob::platform

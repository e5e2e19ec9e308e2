// A temporary file made under a unique name with owner-only rights.
#pragma once
#include <cstdio>
#include <string>

namespace quob::platform {

//! Creates a new file in the temporary folder ($TMPDIR, else /tmp) whose name starts with the
//! prefix (blanks become "_"), with mode 0600, open for update ("w+b"). Null on failure;
//! otherwise path holds its name.
std::FILE* CreateTemporaryFile(const char* prefix, std::string& path);

}  // namespace quob::platform

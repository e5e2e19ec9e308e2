// Files only the running user may read: a private folder and a trace file in it that
// cannot be redirected through a link.
#pragma once
#include <cstdio>
#include <string>

namespace quob::platform {

//! The running user's numeric id.
unsigned long UserId();

//! Makes the folder with owner-only rights when it is missing; true when it is a real
//! folder (not a link) owned by the running user and closed to others.
bool MakePrivateFolder(const std::string& folder);

//! Opens the file for writing with owner-only rights, never through a link; an existing
//! file must be a regular file of the running user's, and is emptied. Null on failure.
std::FILE* OpenPrivateFileForWriting(const std::string& path);

//! Creates a new file with mode 0600 for writing (never an existing file, never through a
//! link). Null on failure.
std::FILE* CreatePrivateFile(const std::string& path);

}  // namespace quob::platform

// Files opened for writing in the mode a format code needs.
#pragma once
#include <cstdio>

namespace quob::graphwindows {

//! Whether the format of a file-type code is written in binary mode; false for a text
//! format. A code that is no format is an internal fault (the program ends).
bool FormatIsBinary(int code);

//! The file at path opened for reading and writing, made or emptied, in the mode of the
//! format code; null when it cannot be opened.
std::FILE* OpenFileForFormat(const char* path, int code);

}  // namespace quob::graphwindows

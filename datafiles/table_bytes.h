// A table held as bytes in memory (the clipboard's, for paste) read by the table reader of
// its format, as a file of that format would be.
#pragma once
#include <string_view>

namespace quob::datafiles {

class CellGrid;

//! Writes the bytes to a temporary file, reads it with the table reader of the format code
//! into the grid through a unit named "paste", and deletes the file. False when the code
//! has no table reader or the source does not open. A file that cannot be written is
//! error 5430; a reader's numbered error unwinds as it does from any file, the unit closed
//! and the file deleted.
bool ReadTableBytes(int code, std::string_view bytes, CellGrid& grid);

}  // namespace quob::datafiles

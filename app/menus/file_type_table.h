// The file-type table: the kinds of file the programs open or write, their choosers'
// filter texts and patterns, and the kind of a file name found by its extension.
#pragma once
#include <cstddef>
#include <span>
#include <string_view>

namespace quob::app {

//! One kind of file. Pattern and extension are null where the kind has none.
struct FileTypeRow {
  int code;               //!< the kind code
  const char* filter;     //!< the chooser's filter text
  const char* pattern;    //!< the chooser's patterns, ";"-separated
  const char* extension;  //!< the default extension, without the dot
  int text;               //!< 1 for a text format
};

inline constexpr std::size_t kFileTypeRows = 54;
inline constexpr int kAnyFileType = 1;  //!< the kind of a name no row claims

//! The 54 rows in table order (the rows 301 to 311 are reserved: no filter, no extension).
std::span<const FileTypeRow> FileTypeTable();
//! The row of a kind code (the first when it stands twice), or null.
const FileTypeRow* FindFileType(int code);
//! The kind of a file name from its extension (after the last "." behind the last "/", "\"
//! or ":"), compared without case in table order; 1 when no row matches.
int FileTypeFromExtension(std::string_view name);

}  // namespace quob::app

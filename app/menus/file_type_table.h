// The file-type table: the kinds of file the programs open or write, their choosers'
// filter texts and patterns, and the kind of a file name found by its extension.
#pragma once
#include <cstddef>
#include <span>
#include <string_view>

#include "framework/choosers/file_type_table.h"

namespace quob::app {

//! One kind of file: the choosers' row (code, filter text, ";"-separated patterns, default
//! extension without the dot, text format). Pattern and extension are null where the kind
//! has none.
using FileTypeRow = framework::choosers::FileTypeEntry;

inline constexpr std::size_t kFileTypeRows = 54;
inline constexpr int kAnyFileType = 1;  //!< the kind of a name no row claims

//! The 54 rows in table order (the rows 301 to 311 are reserved: no filter, no extension).
std::span<const FileTypeRow> FileTypeTable();
//! The row of a kind code (the first when it stands twice), or null.
const FileTypeRow* FindFileType(int code);
//! The kind of a file name by the choosers' lookup over this table; 1 when no row matches.
int FileTypeFromExtension(std::string_view name);
//! Installs this table as the choosers' file types (start-up, before any chooser runs).
void InstallFileTypeTable();

}  // namespace quob::app

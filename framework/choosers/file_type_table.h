// The system's file types as the choosers read them: rows that the application's start-up
// installs (the table belongs to the desktop's file handling), and the lookups by
// extension.
#pragma once
#include <span>
#include <string_view>

namespace quob::framework::choosers {

//! One row: code, filter name ("Any Files(*.*)"), patterns separated by ';' (null: "*.*"),
//! default extension without the dot (null: none), and whether it is a text kind.
struct FileTypeEntry {
  int code;
  const char* filter_name;
  const char* patterns;
  const char* default_extension;
  bool text;
};

//! Installs the table (the rows must outlive their use); empty until then.
void SetFileTypeTable(std::span<const FileTypeEntry> rows);
std::span<const FileTypeEntry> GetFileTypeTable();

//! The code of a name's extension (the text after the last '.' of the part after the last
//! '/' or '\', not searching a part up to the first ':'); 1 for none or no match. The
//! rows are searched in order, so an extension that stands twice gives the first row.
int FileTypeFromExtension(std::span<const FileTypeEntry> rows, std::string_view name);
//! The same lookup for an extension given alone (empty: 1).
int FileTypeFromExtensionText(std::span<const FileTypeEntry> rows, std::string_view extension);
//! The row index of a code (the first when it stands twice), or -1.
int FileTypeRow(std::span<const FileTypeEntry> rows, int code);

//! The lookups above over the installed table.
int FileTypeFromExtension(std::string_view name);
int FileTypeFromExtensionText(std::string_view extension);
int FileTypeRow(int code);
//! Every extension is accepted for the dispatcher's file names.
inline bool ExtensionFitsType(std::string_view) { return true; }

}  // namespace quob::framework::choosers

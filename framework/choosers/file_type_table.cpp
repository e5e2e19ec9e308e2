// The installed file-type table and the lookups by extension.
#include "framework/choosers/file_type_table.h"

#include <cctype>

namespace quob::framework::choosers {
namespace {

// The span does not own its rows, so the installed table must live as long as lookups are made.
// Until one is installed it is empty, and lookups give type 1 or row -1.
std::span<const FileTypeEntry> g_rows;

// Compares without regard to letter case; a row with no extension (null) matches nothing.
bool SameText(std::string_view a, const char* b) {
  if (b == nullptr) return false;
  const std::string_view other(b);
  if (a.size() != other.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(other[i])))
      return false;
  return true;
}

}  // namespace

void SetFileTypeTable(std::span<const FileTypeEntry> rows) { g_rows = rows; }
std::span<const FileTypeEntry> GetFileTypeTable() { return g_rows; }

// Type 1 is the answer for an empty or unknown extension. When several rows share an extension,
// the first one wins.
int FileTypeFromExtensionText(std::span<const FileTypeEntry> rows, std::string_view extension) {
  if (extension.empty()) return 1;
  for (const FileTypeEntry& row : rows)
    if (SameText(extension, row.default_extension)) return row.code;
  return 1;
}

// Cuts off all up to the colon or the last slash of either kind, whichever comes later, so a dot
// in a folder name is not taken for an extension: "C:\a.b\file" has none and gives 1.
int FileTypeFromExtension(std::span<const FileTypeEntry> rows, std::string_view name) {
  const std::size_t colon = name.find(':');
  std::size_t start = colon == std::string_view::npos ? 0 : colon + 1;
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos && slash >= start) start = slash + 1;
  const std::string_view file = name.substr(start);
  const std::size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) return 1;
  return FileTypeFromExtensionText(rows, file.substr(dot + 1));
}

// Returns the position in the table, not the code; callers must test for -1 before using it as an
// index.
int FileTypeRow(std::span<const FileTypeEntry> rows, int code) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].code == code) return static_cast<int>(i);
  return -1;
}

int FileTypeFromExtension(std::string_view name) { return FileTypeFromExtension(g_rows, name); }
int FileTypeFromExtensionText(std::string_view extension) { return FileTypeFromExtensionText(g_rows, extension); }
int FileTypeRow(int code) { return FileTypeRow(g_rows, code); }

}  // namespace quob::framework::choosers

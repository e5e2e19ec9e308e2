/*
 * Decides a file's window kind from its extension and the kind asked for, and separately checks
 * its first bytes for binary content.
 */
#include "app/file_open_kind.h"

#include <cstdio>
#include <cstring>

#include "app/menus/file_type_table.h"

namespace quob::app {
namespace {

constexpr std::size_t kSniffBytes = 4096;

bool IsWindowKind(int kind) { return kind == 6 || kind == 7 || kind == 101 || kind == 201 || kind == 214; }

}  // namespace

int OpeningKind(const std::string& path, int kind) {
  const int typed = FileTypeFromExtension(path);
  if (kind == 0 || IsWindowKind(typed)) return typed;
  return kind;
}

bool LooksBinary(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  // A file that cannot be opened is not called binary.
  if (file == nullptr) return false;
  char bytes[kSniffBytes];
  const std::size_t count = std::fread(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  // Searches only the bytes read, so an empty file gives false.
  return std::memchr(bytes, '\0', count) != nullptr;
}

}  // namespace quob::app

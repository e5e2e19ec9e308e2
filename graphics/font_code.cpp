// The table of face names: one process-wide list that only grows, entry 0 "Arial".
#include "graphics/font_code.h"

#include <array>
#include <cstring>
#include <vector>

#include "runtime/errors/error_report.h"

namespace quob::graphics {
namespace {

// Keeps face names in fixed 64-byte entries whose position is the index packed into a FontCode.
// Lookups and resets go through Faces, which puts "Arial" at entry 0, the fallback for the others.
constexpr std::size_t kFaceBytes = 64;
using FaceName = std::array<char, kFaceBytes>;

std::vector<FaceName>& Faces() {
  static std::vector<FaceName> faces;
  if (faces.empty()) {
    // More room than the 16 slots, so appending does not move entries that FontFaceName has handed
    // out.
    faces.reserve(20);
    FaceName arial{};
    std::strcpy(arial.data(), "Arial");
    faces.push_back(arial);
  }
  return faces;
}

}  // namespace

int GetFontIndex(const char* name) {
  std::vector<FaceName>& faces = Faces();
  if (name == nullptr) return 0;
  // Compares 63 bytes, so an overlong name still matches its shortened entry.
  for (std::size_t i = 0; i < faces.size(); ++i)
    if (std::strncmp(faces[i].data(), name, kFaceBytes - 1) == 0) return static_cast<int>(i);
  if (faces.size() >= kFontFaceSlots) {
    runtime::ReportWarning(4540, name, kFontFaceSlots);
    return 0;
  }
  FaceName entry{};
  // The zeroed last byte stays as the terminator.
  std::strncpy(entry.data(), name, kFaceBytes - 1);
  faces.push_back(entry);
  return static_cast<int>(faces.size() - 1);
}

const char* FontFaceName(int index) {
  const std::vector<FaceName>& faces = Faces();
  if (index < 0 || static_cast<std::size_t>(index) >= faces.size()) return faces[0].data();
  return faces[static_cast<std::size_t>(index)].data();
}

void ResetFontTable() { Faces().resize(1); }

}  // namespace quob::graphics

// Kinds of graph text by name, and their font codes in GraphSettings.
#include "instructions/graphs/graph_text_kinds.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "graphics/font_code.h"

namespace quob::graphinstr {
namespace {

constexpr const char* kKinds[] = {"HEA", "SUB", "HLA", "VLA", "AXI", "MON", "KEY", "MAT", "FOO"};

}  // namespace

int TextKindIndex(const std::string& name) {
  if (name.size() < 3) return -1;
  std::string key;
  for (std::size_t k = 0; k < 3; ++k) key += static_cast<char>(std::toupper(static_cast<unsigned char>(name[k])));
  for (int i = 0; i < 9; ++i)
    if (key == kKinds[i]) return i;
  return -1;
}

int ClampPointSize(double size) {
  if (!(size >= 4)) return 4;  // also a missing or non-number size
  return static_cast<int>(std::min(std::floor(size), 127.0));
}

void SetTextKindFont(int index, const TextFontRequest& r) {
  auto& slot = graphics::GraphSettings()[static_cast<std::size_t>(index)];
  const auto old = static_cast<graphics::FontCode>(slot);
  const int size = r.size_given ? ClampPointSize(r.size) : graphics::FontSizeOf(old);
  const int face = r.face >= 0 ? r.face : graphics::FontFaceOf(old);
  graphics::FontCode code = graphics::MakeFontCode(size, r.bold, r.italic, face);
  code |= old & 0xC00;  // bits 10 and 11 are carried unchanged
  slot = code;
}

}  // namespace quob::graphinstr

// Kinds of graph text by name, and their font codes in GraphSettings.
#include "instructions/graphs/graph_text_kinds.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "graphics/font_code.h"
#include "graphics/label_fonts.h"

namespace quob::graphinstr {

int TextKindIndex(const std::string& name) {
  // A kind is named by the first three letters of its keyword.
  if (name.size() < 3) return -1;
  std::string key;
  for (std::size_t k = 0; k < 3; ++k) key += static_cast<char>(std::toupper(static_cast<unsigned char>(name[k])));
  for (const graphics::LabelType& type : graphics::kLabelTypes)
    if (key.compare(0, 3, type.keyword, 3) == 0) return type.font_number;
  return -1;
}

int ClampPointSize(double size) {
  if (!(size >= 4)) return 4;  // also a missing or non-number size
  return static_cast<int>(std::min(std::floor(size), 127.0));
}

void SetTextKindFont(int index, const TextFontRequest& r) {
  const graphics::FontCode old = graphics::LabelFont(index);
  const int size = r.size_given ? ClampPointSize(r.size) : graphics::FontSizeOf(old);
  const int face = r.face >= 0 ? r.face : graphics::FontFaceOf(old);
  graphics::SetLabelFont(index, graphics::MakeFontCode(size, r.bold, r.italic, face));
}

}  // namespace quob::graphinstr

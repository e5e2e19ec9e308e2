// The current fonts of the graph labels.
#include "graphics/label_fonts.h"

namespace quob::graphics {

// A font number outside 0 to 8 is ignored, which keeps the write within the label slots of
// GraphSettings.
void SetLabelFont(int font_number, FontCode code) {
  if (font_number < 0 || font_number >= kLabelTypeCount) return;
  auto& slot = GraphSettings()[static_cast<std::size_t>(font_number)];
  const auto old = static_cast<FontCode>(slot);
  // Old 0x0C18 with new 0x0405 gives 0x0005 | 0x0C00, which is 0x0C05.
  slot = (code & 0xF3FF) | (old & 0xC00);
}

std::string FontDescription(FontCode code) {
  std::string text = FontFaceName(FontFaceOf(code));
  text += ',';
  text += std::to_string(FontSizeOf(code));
  if (FontBoldOf(code) != 0) text += ",Bold";
  if (FontItalicOf(code) != 0) text += ",Italic";
  return text;
}

}  // namespace quob::graphics

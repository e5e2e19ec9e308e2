/*
 * Derives font sizes from the pixel height by integer arithmetic, without consulting a font or
 * screen, and measures text as its byte count times the character width.
 */
#include "framework/metrics/fixed_text_metrics.h"

#include <cstdint>
#include <limits>

namespace quob::framework {

FontMetrics FixedTextMetrics::Metrics(const FontDescription& font) {
  const int h = PixelsOfPoints(font.points, kDotsPerInch);
  FontMetrics m;
  m.height = h;
  m.ascent = (4 * h + 2) / 5;
  m.descent = h - m.ascent;
  m.average_char_width = (h + 1) / 2 + (font.weight >= 600 ? 1 : 0);
  m.max_char_width = m.average_char_width;
  return m;
}

int FixedTextMetrics::TextWidth(const FontDescription& font, std::string_view text) {
  // The product is formed in 64 bits and capped, so a huge text cannot overflow int.
  const std::int64_t width = static_cast<std::int64_t>(text.size()) * Metrics(font).average_char_width;
  return width > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(width);
}

}  // namespace quob::framework

// Fixed text metrics.
#include "graphics/postscript/text_metrics.h"

#include <cstring>

namespace quob::graphics {

void FixedTextMetrics::Measure(const char* text, double* width, double* height) {
  const double n = text != nullptr ? static_cast<double>(std::strlen(text)) : 0;
  *width = n * char_width_ * points_;
  *height = line_height_ * points_;
}

}  // namespace quob::graphics

// Fixed text metrics, and the maker of the metrics PostScript pages are laid out with.
#include "graphics/postscript/text_metrics.h"

#include <atomic>
#include <cstring>
#include <utility>

namespace quob::graphics {
namespace {

std::atomic<TextMetricsMaker> installed_maker{nullptr};

}  // namespace

void FixedTextMetrics::Measure(const char* text, double* width, double* height) {
  const double n = text != nullptr ? static_cast<double>(std::strlen(text)) : 0;
  *width = n * char_width_ * points_;
  *height = line_height_ * points_;
  if (escapement_ == 12 || escapement_ == 13) std::swap(*width, *height);
}

void InstallTextMetricsMaker(TextMetricsMaker maker) { installed_maker.store(maker); }

std::unique_ptr<TextMetrics> MakeTextMetrics() {
  if (const TextMetricsMaker maker = installed_maker.load(); maker != nullptr) return maker();
  return std::make_unique<FixedTextMetrics>(0.0012, 0.0023);
}

}  // namespace quob::graphics

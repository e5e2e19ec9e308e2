// The headless text metrics: every font is a fixed-pitch one whose sizes follow from its
// pixel height at 96 dots per inch, so that layouts come out the same on every machine.
#pragma once
#include "framework/metrics/text_metrics.h"

namespace quob::framework {

//! For a pixel height h: ascent = (4h + 2) / 5, descent = h - ascent, every character
//! (h + 1) / 2 wide, one more when the weight is 600 or above; no leading.
class FixedTextMetrics : public TextMetricsService {
 public:
  static constexpr int kDotsPerInch = 96;
  FontMetrics Metrics(const FontDescription& font) override;
  int TextWidth(const FontDescription& font, std::string_view text) override;
};

}  // namespace quob::framework

// The text metrics of the fonts Qt draws with on the screen, with the faces the system names
// mapped to their metric-compatible free fonts (the painter's font aliases).
#pragma once
#include <QFont>

#include "framework/metrics/text_metrics.h"

namespace quob::framework::qt {

class QtFontMetrics : public TextMetricsService {
 public:
  //! Loads the font aliases and, when the program has no GUI application, makes an offscreen one.
  QtFontMetrics();
  FontMetrics Metrics(const FontDescription& font) override;
  int TextWidth(const FontDescription& font, std::string_view text) override;

  //! The screen's vertical resolution (96 without a screen).
  static int DotsPerInch();
  //! The Qt font of a description at the screen's resolution.
  static QFont FontOf(const FontDescription& font);
};

}  // namespace quob::framework::qt

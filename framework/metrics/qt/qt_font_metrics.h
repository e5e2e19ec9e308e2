// The text metrics of the fonts Qt draws with on the screen, with the faces the system names
// mapped to their metric-compatible free fonts (the painter's font aliases).
#pragma once
#include <QFont>
#include <QFontMetrics>
#include <mutex>
#include <optional>

#include "framework/metrics/text_metrics.h"

namespace quob::framework::qt {

//! Callers measure one font many times in a row (the cells of a table), so the metrics of
//! the last font asked for are kept. Safe to call from any thread.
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

 private:
  //! The Qt metrics of the font, made anew only when the font or the resolution changed.
  const QFontMetrics& MetricsOf(const FontDescription& font);

  std::mutex mutex_;  // guards the last font
  FontDescription last_;
  int last_dpi_ = 0;
  std::optional<QFontMetrics> last_metrics_;
};

}  // namespace quob::framework::qt

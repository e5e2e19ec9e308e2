/*
 * Measures text with Qt's fonts at the primary screen's resolution. Metrics and TextWidth both
 * take the mutex and go through MetricsOf, which keeps the QFontMetrics of the last font, so
 * repeated calls for one font build it once.
 */
#include "framework/metrics/qt/qt_font_metrics.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <algorithm>
#include <cmath>

#include "framework/code_page_1252.h"
#include "framework/painter/qt/font_setup.h"

namespace quob::framework::qt {

QtFontMetrics::QtFontMetrics() { painter::EnsurePainting(); }

int QtFontMetrics::DotsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
  return dpi >= 1 ? static_cast<int>(std::lround(dpi)) : 96;
}

QFont QtFontMetrics::FontOf(const FontDescription& f) {
  QFont font(f.face.empty() ? QStringLiteral("sans-serif") : QString::fromLatin1(f.face.data(), static_cast<qsizetype>(f.face.size())));
  font.setStyleHint(QFont::SansSerif);
  // The size is set in pixels computed from our own resolution, so Qt does no point conversion of
  // its own.
  font.setPixelSize(PixelsOfPoints(f.points, DotsPerInch()));
  // Weights outside Qt's range are pulled in: 5000 becomes 900.
  font.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight, 100, 900)));
  font.setItalic(f.italic);
  return font;
}

// The caller must hold mutex_ for as long as it uses the reference, since a call for another font
// replaces the object behind it.
const QFontMetrics& QtFontMetrics::MetricsOf(const FontDescription& font) {
  const int dpi = DotsPerInch();
  if (!last_metrics_ || dpi != last_dpi_ || font.points != last_.points || font.weight != last_.weight ||
      font.italic != last_.italic || font.face != last_.face) {
    last_metrics_.emplace(FontOf(font));
    last_ = font;
    last_dpi_ = dpi;
  }
  return *last_metrics_;
}

FontMetrics QtFontMetrics::Metrics(const FontDescription& font) {
  const std::lock_guard lock(mutex_);
  const QFontMetrics& m = MetricsOf(font);
  FontMetrics out;
  out.average_char_width = m.averageCharWidth();
  out.max_char_width = m.maxWidth();
  out.ascent = m.ascent();
  out.descent = m.descent();
  // The height leaves out the leading, which is reported separately and never below 0.
  out.height = out.ascent + out.descent;
  out.external_leading = std::max(0, m.leading());
  return out;
}

int QtFontMetrics::TextWidth(const FontDescription& font, std::string_view text) {
  if (text.empty()) return 0;
  // The conversion touches no shared state, so it is done before taking the lock.
  const std::u16string wide = ToWide(text);
  const QString s = QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
  const std::lock_guard lock(mutex_);
  return MetricsOf(font).horizontalAdvance(s);
}

}  // namespace quob::framework::qt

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
  font.setPixelSize(PixelsOfPoints(f.points, DotsPerInch()));
  font.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight, 100, 900)));
  font.setItalic(f.italic);
  return font;
}

FontMetrics QtFontMetrics::Metrics(const FontDescription& font) {
  const QFontMetrics m(FontOf(font));
  FontMetrics out;
  out.average_char_width = m.averageCharWidth();
  out.max_char_width = m.maxWidth();
  out.ascent = m.ascent();
  out.descent = m.descent();
  out.height = out.ascent + out.descent;
  out.external_leading = std::max(0, m.leading());
  return out;
}

int QtFontMetrics::TextWidth(const FontDescription& font, std::string_view text) {
  if (text.empty()) return 0;
  const std::u16string wide = ToWide(text);
  const QString s = QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
  return QFontMetrics(FontOf(font)).horizontalAdvance(s);
}

}  // namespace quob::framework::qt
